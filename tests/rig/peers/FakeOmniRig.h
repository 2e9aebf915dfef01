/*
 * A fake OmniRig engine for tests. The test and each engine share one FakeOmniRigState. Each
 * engine holds two FakeOmniRigRig objects that refer to the state's two Rig entries, so the test
 * reads back what the program wrote and changes what it reads. live() points at the engine built
 * most recently, letting the test raise ParamsChange or StatusChange on it.
 */
#pragma once

// A stand-in for the OmniRig engine: two rigs whose frequency, mode and VFO
// the test sets and reads, and the engine's two events on demand.
#include "platform/peers/OmniRigEngine.h"

#include <memory>
#include <vector>

struct FakeOmniRigState {
    struct Rig {
        QString type = QStringLiteral("IC-7300");
        QString status = QStringLiteral("On-line");
        qint32 hz = 14074000;
        qint32 mode = 0x2000000;   // USB
        // Every write is appended in order, even when it repeats the current value.
        std::vector<qint32> freqsWritten;
        std::vector<qint32> modesWritten;
        std::vector<qint32> vfosWritten;
    };
    int version = 0x210;
    Rig rigs[2];
    bool dialogShown = false;
    // Incremented in each engine's constructor, so the test can count how many engines the program
    // created.
    int created = 0;
};

class FakeOmniRigRig : public qv::OmniRigRig {
public:
    explicit FakeOmniRigRig(FakeOmniRigState::Rig& r) : r_(r) {}
    QString rigType() const override { return r_.type; }
    QString statusText() const override { return r_.status; }
    qint32 getRxFrequency() override { return r_.hz; }
    void setFreq(qint32 hz) override { r_.hz = hz; r_.freqsWritten.push_back(hz); }
    qint32 mode() const override { return r_.mode; }
    void setMode(qint32 m) override { r_.mode = m; r_.modesWritten.push_back(m); }
    // Only recorded; no current VFO is kept or reported.
    void setVfo(qint32 v) override { r_.vfosWritten.push_back(v); }

private:
    FakeOmniRigState::Rig& r_;
};

class FakeOmniRigEngine : public qv::OmniRigEngine {
public:
    // s_ is declared before rig1_ and rig2_, so it is already set when they bind to s_->rigs; the
    // engine holding s_ keeps those referenced Rig entries alive.
    explicit FakeOmniRigEngine(std::shared_ptr<FakeOmniRigState> s) : s_(std::move(s)), rig1_(s_->rigs[0]), rig2_(s_->rigs[1])
    {
        ++s_->created;
        live() = this;
    }
    ~FakeOmniRigEngine() override
    {
        // The pointer is cleared only if it still names this engine, so destroying an older engine
        // does not clear a newer one.
        if (live() == this)
            live() = nullptr;
    }
    int interfaceVersion() const override { return s_->version; }
    qv::OmniRigRig* rig1() override { return &rig1_; }
    qv::OmniRigRig* rig2() override { return &rig2_; }
    void setDialogVisible(bool v) override { s_->dialogShown = v; }

    // The engine the window holds now, to raise its events.
    static FakeOmniRigEngine*& live()
    {
        static FakeOmniRigEngine* e = nullptr;
        return e;
    }
    // The second argument is always 0.
    void paramsChange(int rig) { Q_EMIT ParamsChange(rig, 0); }
    void statusChange(int rig) { Q_EMIT StatusChange(rig); }

private:
    std::shared_ptr<FakeOmniRigState> s_;
    FakeOmniRigRig rig1_;
    FakeOmniRigRig rig2_;
};
