#include "formfont.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

namespace {

// Far wider than any text: what the style adds to it is the size for it minus this.
constexpr int ProbeWidth = 1000;

// The mnemonic flag drops the ampersand that marks a shortcut key, so "&Add" is measured as "Add".
// With line breaks in the text, the result is the width of the widest line.
int textWidth(const QWidget *widget, const QString &text)
{
    return widget->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// What the style adds around a button's text: frame and margins, or indicator and spacing.
int buttonOverhead(const QAbstractButton *button, QStyle::ContentsType type)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        // A style may reserve extra frame room for auto-default buttons, so the option has to say
        // so before the style is asked.
        if (push->autoDefault() || push->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
    }
    const QSize contents(ProbeWidth, button->fontMetrics().height());
    // If the style answers 1024 for contents of 1000, the overhead is 24 pixels. The wide probe
    // also keeps a minimum button width that a style may impose from being counted as overhead.
    return button->style()->sizeFromContents(type, &option, contents, button).width() - ProbeWidth;
}

void checkButton(const QAbstractButton *button, QList<TextOverflow> &found)
{
    // Buttons that are none of the three kinds, such as tool buttons, return below without being
    // measured.
    QStyle::ContentsType type = QStyle::CT_PushButton;
    if (qobject_cast<const QCheckBox *>(button))
        type = QStyle::CT_CheckBox;
    else if (qobject_cast<const QRadioButton *>(button))
        type = QStyle::CT_RadioButton;
    else if (!qobject_cast<const QPushButton *>(button))
        return;
    const int needed = textWidth(button, button->text()) + buttonOverhead(button, type);
    if (needed > button->width())
        found.append(
            {const_cast<QAbstractButton *>(button), button->text(), needed, button->width()});
}

void checkLabel(const QLabel *label, QList<TextOverflow> &found)
{
    // Under AutoText, QLabel itself decides by mightBeRichText, so the same test is used here.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    // A wrapping label can break its text into more lines, so the width of the unbroken text says
    // nothing about whether it fits.
    if (rich || label->wordWrap() || label->text().isEmpty())
        return;
    // QLabel's default indent is -1, which counts as 0 here. With a contents width of 100, a
    // margin of 2 and an indent of 4, the room is 100 - 4 - 4 = 92.
    const int indent = label->indent() > 0 ? label->indent() : 0;
    const int room = label->contentsRect().width() - 2 * label->margin() - indent;
    const int needed = textWidth(label, label->text());
    if (needed > room)
        found.append({const_cast<QLabel *>(label), label->text(), needed, room});
}

void checkComboBox(const QComboBox *box, QList<TextOverflow> &found)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.rect = box->rect();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    // The label is drawn one pixel inside the field on each side.
    const int room = field.width() - 2;
    // Every item is measured, not just the current one, since the user may pick another later. One
    // box can therefore add several entries to the list.
    for (int index = 0; index < box->count(); ++index) {
        const QString text = box->itemText(index);
        const int needed = box->fontMetrics().horizontalAdvance(text);
        if (needed > room)
            found.append({const_cast<QComboBox *>(box), text, needed, room});
    }
}

void checkGroupBox(const QGroupBox *group, QList<TextOverflow> &found)
{
    if (group->title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.rect = group->rect();
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    // The title starts some way in from the left edge, so its offset counts too: a label at x 9
    // that is 120 wide needs 129 pixels.
    const int needed = label.x() + label.width();
    if (needed > group->width())
        found.append({const_cast<QGroupBox *>(group), group->title(), needed, group->width()});
}

} // namespace

namespace {

void checkWidget(const QWidget *widget, QList<TextOverflow> &found)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        checkButton(button, found);
    else if (const auto *label = qobject_cast<const QLabel *>(widget))
        checkLabel(label, found);
    else if (const auto *box = qobject_cast<const QComboBox *>(widget))
        checkComboBox(box, found);
    else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        checkGroupBox(group, found);
}

// Whether any of the widgets has a text that does not fit, as overflowingTexts() finds it.
bool anyOverflows(const QList<QWidget *> &widgets)
{
    QList<TextOverflow> found;
    for (const QWidget *widget : widgets) {
        checkWidget(widget, found);
        if (!found.isEmpty())
            return true;
    }
    return false;
}

} // namespace

QList<TextOverflow> overflowingTexts(const QWidget *root)
{
    QList<TextOverflow> found;
    for (const QWidget *widget : root->findChildren<QWidget *>())
        checkWidget(widget, found);
    return found;
}

qreal fitFormFont(QWidget *window, qreal minimumPointSize)
{
    // Narrower forms of the family before a smaller size: where the family has no condensed
    // face, the font engine narrows the glyphs itself.
    static const int stretches[] = {QFont::Unstretched, 94, 88, 82};
    QFont font = window->font();
    const qreal largest = font.pointSizeF() > 0 ? font.pointSizeF() : minimumPointSize;
    // The widgets whose texts did not fit at the first size tried are asked first at every
    // other: one of them still too wide rules a size out without measuring the whole form,
    // and only a size at which they all fit is checked whole. The size chosen is the one the
    // whole check alone would choose.
    QList<QWidget *> tooWide;
    for (qreal size = largest; size >= minimumPointSize; size -= 0.5) {
        for (const int stretch : stretches) {
            font.setPointSizeF(size);
            font.setStretch(stretch);
            window->setFont(font);
            if (anyOverflows(tooWide))
                continue;
            const QList<TextOverflow> found = overflowingTexts(window);
            if (found.isEmpty())
                return size;
            for (const TextOverflow &overflow : found) {
                if (!tooWide.contains(overflow.widget))
                    tooWide.append(overflow.widget);
            }
        }
    }
    font.setPointSizeF(minimumPointSize);
    font.setStretch(QFont::Unstretched);
    window->setFont(font);
    return minimumPointSize;
}
