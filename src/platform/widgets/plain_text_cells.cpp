// Grid cells of plain text drawn from layouts kept per text: the style's item drawing lays every cell's
// text out three times per paint (its size, its elision, its drawing), which was most of a grid's paint.
#include "platform/widgets/plain_text_cells.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// Texts kept per delegate: a grid shows a few screens of them; past this the kept ones start over.
constexpr int kKeptTexts = 4096;

const QStyle* StyleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

PlainTextCells::PlainTextCells(QObject* parent) : QStyledItemDelegate(parent) { }

int PlainTextCells::textMargin(const QStyleOptionViewItem& option)
{
    // the margin the style keeps on either side of an item's text
    return StyleOf(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

bool PlainTextCells::plainCell(const QStyleOptionViewItem& option, const QModelIndex& index, Cell* cell) const
{
    if (option.direction != Qt::LeftToRight || (option.state & (QStyle::State_HasFocus | QStyle::State_Editing)))
        return false;
    QModelRoleData roles[] = {QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::ForegroundRole),
        QModelRoleData(Qt::TextAlignmentRole), QModelRoleData(Qt::FontRole), QModelRoleData(Qt::BackgroundRole),
        QModelRoleData(Qt::DecorationRole), QModelRoleData(Qt::CheckStateRole), QModelRoleData(Qt::SizeHintRole)};
    index.multiData(roles);
    for (int i = 3; i < int(std::size(roles)); ++i)
        if (roles[i].data().isValid())
            return false;
    const QVariant& value = roles[0].data();
    cell->text = value.isValid() && !value.isNull() ? displayText(value, option.locale) : QString();
    // a line break makes it several lines
    if (cell->text.contains(QChar::LineSeparator) || cell->text.contains(QLatin1Char('\n')))
        return false;
    cell->foreground = roles[1].data();
    const QVariant& alignment = roles[2].data();
    cell->alignment = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : option.displayAlignment;
    return true;
}

const QStaticText& PlainTextCells::laidOut(const QString& text, const QFont& font) const
{
    if (m_texts.isEmpty() || font != m_font || m_texts.size() >= kKeptTexts) {
        m_texts.clear();
        m_font = font;
        m_leading = std::max(0.0, QFontMetricsF(font).leading());
    }
    auto it = m_texts.find(text);
    if (it == m_texts.end()) {
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), font);
        it = m_texts.insert(text, laid);
    }
    return *it;
}

void PlainTextCells::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Cell cell;
    if (!plainCell(option, index, &cell))
        return QStyledItemDelegate::paint(painter, option, index);
    const int margin = textMargin(option);
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    const QStaticText* laid = cell.text.isEmpty() ? nullptr : &laidOut(cell.text, option.font);
    if (laid && laid->size().width() > textRect.width())
        return QStyledItemDelegate::paint(painter, option, index); // elided by the style

    const QStyle* style = StyleOf(option);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, option.widget);
    if (!laid)
        return;
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    QColor colour;
    if (option.state & QStyle::State_Selected)
        colour = option.palette.color(group, QPalette::HighlightedText);
    else if (cell.foreground.isValid())
        colour = qvariant_cast<QBrush>(cell.foreground).color();
    else
        colour = option.palette.color(group, QPalette::Text);

    // placed as the style places one line: its height (a kept layout counts the leading in, the style's
    // does not) centred by whole pixels, its width within the margins
    const QSizeF size = laid->size();
    const QRect lineBox = QStyle::alignedRect(Qt::LeftToRight, cell.alignment & Qt::AlignVertical_Mask,
        QSize(textRect.width(), qRound(size.height() - m_leading)), textRect);
    qreal x = textRect.x();
    const Qt::Alignment horizontal
        = QStyle::visualAlignment(Qt::LeftToRight, cell.alignment) & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        x += textRect.width() - size.width();
    else if (horizontal & Qt::AlignHCenter)
        x += (textRect.width() - size.width()) / 2;

    const QPen pen = painter->pen();
    const QFont font = painter->font();
    painter->setPen(colour);
    if (font != option.font)
        painter->setFont(option.font);
    painter->drawStaticText(QPointF(x, lineBox.top()), *laid);
    painter->setPen(pen);
    if (font != option.font)
        painter->setFont(font);
}

QSize PlainTextCells::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Cell cell;
    if (!plainCell(option, index, &cell) || cell.text.isEmpty())
        return QStyledItemDelegate::sizeHint(option, index);
    const QSizeF size = laidOut(cell.text, option.font).size();
    return {int(std::ceil(size.width())) + 2 * textMargin(option), int(std::ceil(size.height() - m_leading))};
}
