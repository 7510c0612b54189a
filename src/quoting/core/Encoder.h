#pragma once
#include <QString>

// The application's character-substitution scrambler. The kit tables keep some texts scrambled
// with it; a step from 1 to 40 chooses the cipher alphabet.
//
// Setting the direction translates nothing; the next setInpString() or Translate() uses it.
// Callers set the direction before every batch, since the kit lookups share one object
// (Xwdeclr::KitEncoder()).
class Encoder
{
public:
    Encoder();

    // Encode: true scrambles (a new object scrambles), false unscrambles.
    void setEncode(bool scramble) { m_scramble = scramble; }
    bool encoding() const { return m_scramble; }

    // InpString: translates the text at once in the current direction into OutString().
    void setInpString(const QString& text);
    QString OutString() const { return m_out; }

    // rate: the step; a value above 40 or below 1 is taken as 10, and the caller's variable
    // becomes 10 as well.
    void setRate(qint16& step);
    void setRate(int step);

    // Translates text character by character; the caller's variable is changed in place too.
    QString Translate(QString& text);

    // 79 distinct printable characters, the blank among them. The kit tables are scrambled
    // under this alphabet: changing it makes every loaded kit table unreadable.
    static const QString& plainAlphabet();
    // The text that VKTkey's key unscrambles to under the kit tables' step; it belongs to the
    // alphabet as much as the kit tables do.
    static const QString& kitCheckText();
    // Empty until a step was assigned.
    const QString& cipherAlphabet() const { return m_cipher; }

private:
    bool m_scramble = true;
    QString m_cipher;
    QString m_out;
};
