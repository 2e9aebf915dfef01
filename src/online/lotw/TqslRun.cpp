/*
 * Builds TQSL's argument list for a signing job and runs TQSL as a child process whose standard
 * error lands in the report file. start() resets the run's state, deletes the old report and
 * launches the program. ended() is reached from a normal finish or from a failure to start. It
 * reads the report's Final Status and folds it with how the process ended into the one status sent
 * by finished().
 */
#include "online/lotw/TqslRun.h"

#include <QFile>
#include <QProcess>

namespace qv {

QStringList tqslSignArguments(const TqslSignJob& job)
{
    QStringList a;
    // "-d" is sent whenever the job uploads, even when suppressDateRange is false.
    if (job.suppressDateRange || job.upload)
        a << QStringLiteral("-d");
    a << QStringLiteral("-q");
    if (job.upload)
        a << QStringLiteral("-x") << QStringLiteral("-u");
    if (!job.password.isEmpty())
        a << QStringLiteral("-p") << job.password;
    // Duplicates and QSOs outside the certificate's dates are left out without
    // a question: a batch run never waits on a dialog nobody may see.
    a << QStringLiteral("-a") << QStringLiteral("compliant");
    // With a location TQSL signs without asking for one.
    if (!job.location.isEmpty())
        a << QStringLiteral("-l") << job.location;
    a << job.adifFile;
    return a;
}

TqslRun::TqslRun(QObject* parent) : QObject(parent) {}

TqslRun::~TqslRun()
{
    if (process_) {
        process_->disconnect(this);
        if (process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
}

bool TqslRun::running() const { return process_ && process_->state() != QProcess::NotRunning; }

bool TqslRun::start(const QString& program, const QStringList& arguments, const QString& reportFile)
{
    if (running())
        return false;
    // deleteLater rather than delete: start() may be called from a slot reached through this same
    // process's finished signal.
    if (process_)
        process_->deleteLater();
    report_ = reportFile;
    end_ = {};
    stopped_ = false;
    // Removed first, so a report left by an earlier run can never supply this run's Final Status.
    QFile::remove(report_);
    process_ = new QProcess(this);
    process_->setProgram(program);
    process_->setArguments(arguments);
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(report_, QIODevice::Truncate);
    process_->setInputChannelMode(QProcess::ManagedInputChannel);
    connect(process_, &QProcess::finished, this, [this] { ended(); });
    // Only a failure to start is handled here, because then no finished signal comes; a crash
    // reaches ended() through finished.
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            end_.started = false;
            ended();
        }
    });
    process_->start();
    // With standard input closed at once, any prompt TQSL reads from it sees end of input instead
    // of waiting.
    process_->closeWriteChannel();
    return true;
}

void TqslRun::stop()
{
    if (!running())
        return;
    // stopped_ makes ended() mark the end as crashed and skip the report, so a killed run is never
    // read as a success.
    stopped_ = true;
    process_->kill();
}

void TqslRun::ended()
{
    if (end_.started) {
        end_.crashed = stopped_ || process_->exitStatus() != QProcess::NormalExit;
        end_.exitCode = process_->exitCode();
    }
    // Example: a killed run whose report says "Final Status: Success (0)" still gives
    // kTqslUnknownStatus, because the report is not read at all.
    const std::optional<int> reported = end_.started && !stopped_ ? SuccessReadFile(report_) : std::nullopt;
    Q_EMIT finished(tqslStatus(reported, end_));
}

} // namespace qv
