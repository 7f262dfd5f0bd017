// A small notice window that slides up at the lower right and closes by itself or on a click.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;

class SlidingNotice : public QWidget {
    Q_OBJECT
public:
    explicit SlidingNotice(QWidget* anchor = nullptr);

    void setTitle(const QString& title);
    void setText(const QString& text);
    void setAlignment(Qt::Alignment a);
    void setNoticeSize(int height, int width);
    void setDisplaySeconds(int seconds) { m_seconds = seconds; }
    QString title() const;
    QString text() const;
    // Slides in, stays the display time, closes.
    void showNotice();

    // Closes every notice still open.
    static void closeAll();
    // The notice shown last that is still open, or null.
    static SlidingNotice* current();

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_text;
    QWidget* m_anchor;
    int m_seconds = 4;
};
