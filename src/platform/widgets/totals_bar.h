// The status bar of a query screen: label/value pairs, the labels in panels 0, 2, 4 … and the values after them.
#pragma once

#include <QList>
#include <QStatusBar>
#include <QStringList>

class QLabel;

class TotalsBar : public QStatusBar {
    Q_OBJECT
public:
    TotalsBar(QWidget* parent, const QStringList& captions, const char* objectName = "sb1");
    void setValue(int pair, const QString& text);
    // A sum as plain decimal text: no thousands separator, no trailing zeros.
    void setValue(int pair, double value);
    QString value(int pair) const;
    // Every value "0": what an empty result shows.
    void setAllZero();

private:
    QList<QLabel*> m_values;
};
