// The sliding notice of the room board.
#include "platform/widgets/sliding_notice.h"

#include <QGuiApplication>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Keeps the shown notices in one list shared by the whole program: showNotice appends to it,
// current drops closed ones from its end, and closeAll empties it. Notices delete themselves on
// closing, so the list holds guarded pointers that turn null instead of dangling.
QList<QPointer<SlidingNotice>>& OpenNotices()
{
    static QList<QPointer<SlidingNotice>> list;
    return list;
}
} // namespace

SlidingNotice::SlidingNotice(QWidget* anchor)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), m_anchor(anchor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Keyboard focus stays in the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("SlidingNotice"));
    setStyleSheet(QStringLiteral("#SlidingNotice{background:#fffbe6;border:1px solid #8c7a3c;}"
                                 "QLabel#title{background:#8c7a3c;color:white;font-weight:bold;padding:3px;}"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setWordWrap(true);
    m_text->setMargin(6);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lay->addWidget(m_title);
    lay->addWidget(m_text, 1);
    resize(140, 150);
}

void SlidingNotice::setTitle(const QString& title)
{
    m_title->setText(title);
}
void SlidingNotice::setText(const QString& text)
{
    m_text->setText(text);
}
void SlidingNotice::setAlignment(Qt::Alignment a)
{
    // The text stays at the top whatever vertical alignment is passed along.
    m_text->setAlignment(a | Qt::AlignTop);
}
// Takes the height first, the reverse of resize.
void SlidingNotice::setNoticeSize(int height, int width)
{
    resize(width, height);
}
QString SlidingNotice::title() const
{
    return m_title->text();
}
QString SlidingNotice::text() const
{
    return m_text->text();
}

void SlidingNotice::showNotice()
{
    QRect area;
    if (m_anchor && m_anchor->isVisible())
        area = QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    // For an anchor of 800 by 600 at (0, 0) and the default 140 by 150 notice, right() is 799 and
    // bottom() 599, so it slides from (655, 599) to (655, 445).
    const QPoint end(area.right() - width() - 4, area.bottom() - height() - 4);
    const QPoint start(end.x(), area.bottom());
    move(start);
    show();
    auto* slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(250);
    slide->setStartValue(start);
    slide->setEndValue(end);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    OpenNotices().append(this);
    // The display time includes the slide. With this as context, the timer does nothing once the
    // notice is gone.
    QTimer::singleShot(m_seconds * 1000, this, &QWidget::close);
}

void SlidingNotice::closeAll()
{
    // Works on a copy, so the shared list is already empty while the notices close.
    const auto list = OpenNotices();
    OpenNotices().clear();
    for (const auto& n : list)
        if (n)
            n->close();
}

SlidingNotice* SlidingNotice::current()
{
    auto& list = OpenNotices();
    // A closed notice may still await deletion, so visibility is checked too.
    while (!list.isEmpty() && (!list.last() || !list.last()->isVisible()))
        list.removeLast();
    return list.isEmpty() ? nullptr : list.last().data();
}

void SlidingNotice::mousePressEvent(QMouseEvent*)
{
    Q_EMIT clicked();
    close();
}
