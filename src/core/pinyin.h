// Pinyin initials and full pinyin of Chinese names, for the quick codes of items, packages and staff.
//
// Works character by character on the GBK form of the text, with no dictionary of words:
//   GetPyHead("青岛啤酒(大)") == "qdpj(d)", GetHzSpellText("啤酒") == "pi jiu".
// Latin letters and digits keep their case, blanks and most signs are dropped, a character that
// GBK cannot hold gives nothing. Callers upper-case the result where they store upper-case codes.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The conversion of one GBK character (one or two bytes); empty for anything without a reading.
QString CharToPinyin(const QByteArray& character);
// The first letter of the conversion of every character, concatenated.
QString GetPyHead(const QString& text);
// The conversion of every character, one blank between two non-empty conversions.
QString GetHzSpellText(const QString& text);
// The same two walks over bytes already in GBK (a cut double-byte character at the end gives nothing).
QString GetPyHeadOfGbk(const QByteArray& gbkText);
QString GetHzSpellTextOfGbk(const QByteArray& gbkText);

// The converter as a component owned by a form: set HzText, read PyHead or HzSpell (both cached
// until HzText is written again).
class PinyinSpeller : public QObject {
    Q_OBJECT
public:
    explicit PinyinSpeller(QObject* owner = nullptr);

    QString HzText() const { return m_text; }
    void setHzText(const QString& text);
    QString HzSpell();
    QString PyHead();

    // Same result as GetPyHead, without an instance.
    static QString PyHeadOf(const QString& text);

private:
    QString m_text;
    QString m_spell;
    QString m_head;
};
