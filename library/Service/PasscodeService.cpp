#include "Service/PasscodeService.h"

#include <QCryptographicHash>

namespace Zovo {

QString PasscodeService::MD5(const QString& string)
{
    const QByteArray digest = QCryptographicHash::hash(string.toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toBase64());
}

} // namespace Zovo
