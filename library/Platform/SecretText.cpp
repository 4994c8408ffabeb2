/*
 * Keeps a secret in one shared Buffer whose destructor wipes it; an empty secret has no Buffer and
 * reads as an empty string.
 */
#include "Platform/SecretText.h"

#include "Platform/SecureMemory.h"

#include <utility>

namespace Zovo {

struct SecretText::Buffer {
    QString text;
    explicit Buffer(QString owned) : text(std::move(owned)) {}
    ~Buffer() { SecureMemory::wipe(text); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
};

SecretText::SecretText(QString text)
{
    if (text.isEmpty())
        return;
    if (text.isDetached()) {
        m_buffer = std::make_shared<Buffer>(std::move(text));
        return;
    }
    // This constructor copies the characters, where QString(text) would only share the other
    // holder's buffer.
    m_buffer = std::make_shared<Buffer>(QString(text.constData(), text.size()));
    SecureMemory::wipe(text);
}

const QString& SecretText::text() const
{
    static const QString none;
    return m_buffer ? m_buffer->text : none;
}

} // namespace Zovo
