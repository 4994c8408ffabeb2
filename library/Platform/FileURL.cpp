#include "Platform/FileURL.h"

#include <QByteArray>
#include <QStringDecoder>

#include <optional>

namespace Zovo {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Strict percent-decoding into UTF-8: a stray "%" or bytes that are not UTF-8 make it fail.
[[nodiscard]] std::optional<QString> percentDecode(const QString& text)
{
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out.append(in[i]);
            continue;
        }
        if (i + 2 >= in.size())
            return std::nullopt;
        const int high = hexValue(in[i + 1]);
        const int low = hexValue(in[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(out);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

} // namespace

QString FileURL::path(const QUrl& url)
{
    return pathOfText(QString::fromUtf8(url.toEncoded()));
}

QString FileURL::pathOfText(const QString& text)
{
    QString path = text;
    path.remove(QStringLiteral("file://"));
    path.replace(QStringLiteral("%20"), QStringLiteral(" "));
    const std::optional<QString> decoded = percentDecode(path);
    // U+FFFD means the name was already decoded lossily from bytes that are not UTF-8:
    // such a path could not be found again from its stored text.
    if (!decoded || decoded->contains(QChar::ReplacementCharacter))
        return QString();
    return *decoded;
}

} // namespace Zovo
