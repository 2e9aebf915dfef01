/*
 * Each call that acts on the radio or the screen appends one line to a log the test shares among
 * windows, tagged with the window's index. Calls that only read return the public fields the test
 * has set. setFreq stores its value silently, so the log shows a frequency only when one is sent.
 */
#pragma once

// A rig window of any of the fourteen rows that writes down every call the
// tuner and the activation rule make, in order.
#include "rig/frame/RigWindow.h"

#include <QStringList>

class RecordingWindow : public qv::rig::RigWindow {
public:
    // log_ is held by reference, so the list must outlive the window.
    RecordingWindow(int index, QStringList& log) : index_(index), log_(log) {}

    int windowIndex() const override { return index_; }
    double Freq() const override { return freq_; }
    void setFreq(double mhz) override { freq_ = mhz; }
    QString vfoText() const override { return vfo_; }
    void setVfoText(const QString& t) override
    {
        vfo_ = t;
        note("VFO " + t);
    }
    QString offsetText() const override { return offset_; }
    bool transverterOn() const override { return transverter_; }
    // Six decimals, so 14.074 is logged as "freq 14.074000".
    void sendFrequency() override { note(QStringLiteral("freq %1").arg(freq_, 0, 'f', 6)); }
    void sendFrequencyWithMode(double hz, const QString& mode) override
    {
        // Hz is cut to a whole number, so 14074000.0 with USB is logged as "freq+mode 14074000
        // USB".
        note(QStringLiteral("freq+mode %1 %2").arg(qlonglong(hz)).arg(mode));
    }
    void delay() override { note("delay"); }
    void pauseFor(double cycles) override { note(QStringLiteral("pause %1").arg(qlonglong(cycles))); }
    bool answering() const override { return answering_; }
    void SendMode(const QString& mode) override { note("mode " + mode); }
    int rigType() const override { return rigType_; }
    void setPolling(bool on) override { note(on ? "polling on" : "polling off"); }
    bool fileTransport() const override { return file_; }
    void SendFile(const QString& f, const QString& m) override { note("file " + f + " " + m); }
    bool commanderLinkUp() const override { return dde_; }
    void sendDDE(double mhz, const QString& mode) override { note(QStringLiteral("dde %1 %2").arg(mhz).arg(mode)); }
    void paintDisplays(bool active) override { note(active ? "green" : "cyan"); }
    void handOverFrequency() override { note("hand-over"); }
    QString rigDataText() const override { return data_; }

    // Tests set these public fields directly to steer what the code under test reads back.
    double freq_ = 0;
    QString vfo_ = "00.0000";
    QString offset_;
    bool transverter_ = false;
    int rigType_ = 1;
    bool file_ = false;
    bool dde_ = false;
    bool answering_ = true;
    QString data_;

private:
    // Each entry reads "index: text", for example "1: green".
    void note(const QString& s) { log_ << QStringLiteral("%1: %2").arg(index_).arg(s); }
    int index_;
    QStringList& log_;
};
