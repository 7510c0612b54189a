/*
 * Scrambles text by character substitution. setRate builds the cipher alphabet as a reordering of
 * the plain alphabet. Translate then swaps each character for the one at the same position in the
 * other alphabet, in the direction setEncode chose. setInpString works on a copy of its text, so
 * the caller's string stays as it was.
 */
#include "Encoder.h"

const QString& Encoder::plainAlphabet()
{
    static const QString alphabet = QStringLiteral(
        " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,-/&#()'!?:;*+$");
    return alphabet;
}

const QString& Encoder::kitCheckText()
{
    static const QString text = QStringLiteral("Torvan VKT Kit Tables, 1996");
    return text;
}

Encoder::Encoder() = default;

void Encoder::setRate(int step)
{
    qint16 s = qint16(qBound(-32768, step, 32767));
    setRate(s);
}

void Encoder::setRate(qint16& step)
{
    if (step > 40 || step < 1)
        step = 10;
    // The alphabet written in rows of `step` characters, read column by column, last column
    // first, each column top to bottom.
    const QString& plain = plainAlphabet();
    const int n = int(plain.size());
    m_cipher.clear();
    m_cipher.reserve(n);
    // Step 3 reads positions 3, 6, 9… then 2, 5, 8… then 1, 4, 7…, so the cipher begins "147".
    // Every position is read exactly once.
    for (int c = step; c >= 1; --c)
        for (int p = c; p <= n; p += step)
            m_cipher += plain[p - 1];
}

QString Encoder::Translate(QString& text)
{
    if (m_cipher.isEmpty())
        return text;
    const QString& from = m_scramble ? plainAlphabet() : m_cipher;
    const QString& to = m_scramble ? m_cipher : plainAlphabet();
    for (QChar& ch : text) {
        const qsizetype p = from.indexOf(ch);
        // Characters outside the alphabet pass through unchanged.
        if (p >= 0)
            ch = to[p];
    }
    return text;
}

void Encoder::setInpString(const QString& text)
{
    QString t = text;
    m_out = Translate(t);
}
