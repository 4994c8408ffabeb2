#include "Utils/KeychainAccess.h"

#include "Utils/AppLog.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

const QString kNotAvailable = QStringLiteral("Keychain not available");
const QString kLocked = QStringLiteral("Keychain locked");
const QString kDenied = QStringLiteral("Keychain access denied");
const QString kNoAnswer = QStringLiteral("Keychain no answer");
const QString kFailed = QStringLiteral("Keychain fail");

// The keyring library reports a missing Secret Service as a plain D-Bus error.
bool namesMissingService(const QString& detail)
{
    return detail.contains(QStringLiteral("org.freedesktop.secrets"))
        || detail.contains(QStringLiteral("ServiceUnknown"))
        || detail.contains(QStringLiteral("was not provided by any .service files"));
}

} // namespace

const QString& KeychainAccess::passwordAccount()
{
    static const QString account = QStringLiteral("Password");
    return account;
}

KeychainAccess::KeychainAccess(QString service, QObject* parent) : QObject(parent), m_service(std::move(service)) {}

namespace {

KeychainAccess::Maker& installedMaker()
{
    static KeychainAccess::Maker made;
    return made;
}

} // namespace

KeychainAccess* KeychainAccess::make(QObject* parent)
{
    if (installedMaker())
        return installedMaker()(parent);
    return new KeychainAccess(QStringLiteral(ZOVO_BUNDLE_ID), parent);
}

void KeychainAccess::setMaker(Maker maker)
{
    installedMaker() = std::move(maker);
}

QString KeychainAccess::errorKey(QKeychain::Error error, const QString& detail)
{
    switch (error) {
    case QKeychain::NoError:
        return {};
    case QKeychain::AccessDenied:
        return kLocked;
    case QKeychain::AccessDeniedByUser:
        return kDenied;
    case QKeychain::NoBackendAvailable:
        return kNotAvailable;
    case QKeychain::EntryNotFound: // only a failure where something had to be found
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        break;
    }
    return namesMissingService(detail) ? kNotAvailable : kFailed;
}

void KeychainAccess::read(const QString& account, Done done)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service, QCoreApplication::instance());
    job->setKey(account);
    begin(job, Kind::Read, std::move(done));
}

void KeychainAccess::store(const QString& value, const QString& account, Done done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service, QCoreApplication::instance());
    job->setKey(account);
    job->setTextData(value);
    begin(job, Kind::Store, std::move(done));
}

void KeychainAccess::remove(const QString& account, Done done)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service, QCoreApplication::instance());
    job->setKey(account);
    begin(job, Kind::Remove, std::move(done));
}

void KeychainAccess::begin(QKeychain::Job* job, Kind kind, Done done)
{
    // The job belongs to the application object, not to this one: the keyring library still
    // calls into it after a screen has gone, so it must live until it finishes (it then deletes
    // itself). A job that never finishes stays until exit.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);

    auto settled = std::make_shared<bool>(false);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    // Answers are posted, so a caller may open a modal alert without nesting it inside the
    // keyring library's own callback.
    const auto answer = [this, settled, timer, done](Result result) {
        if (std::exchange(*settled, true))
            return;
        timer->deleteLater();
        QMetaObject::invokeMethod(this, [done, result = std::move(result)] { done(result); }, Qt::QueuedConnection);
    };

    connect(job, &QKeychain::Job::finished, this, [answer, kind](QKeychain::Job* finished) {
        const QKeychain::Error error = finished->error();
        Result result;
        if (error == QKeychain::NoError) {
            result.ok = true;
            if (kind == Kind::Read)
                result.value = static_cast<QKeychain::ReadPasswordJob*>(finished)->textData();
        } else if (error == QKeychain::EntryNotFound && kind != Kind::Store) {
            // Nothing stored: a read finds nothing, a removal has nothing to do.
            result.ok = true;
        } else {
            result.error = errorKey(error, finished->errorString());
            // The library's own text names the failure, never the value.
            qCWarning(lcTolvex, "Keyring request failed (%d): %s", int(error), qPrintable(finished->errorString()));
        }
        answer(std::move(result));
    });
    connect(timer, &QTimer::timeout, this, [answer] {
        qCWarning(lcTolvex, "Keyring request got no answer in time");
        answer(Result{false, std::nullopt, kNoAnswer});
    });
    timer->start(m_timeoutMs);
    job->start();
}
