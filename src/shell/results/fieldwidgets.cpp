/*
 * Builds the small widgets the results pages share: read-only edits that take no focus, bold title
 * labels, an edit with a "..." button inside its right end, and a caption stacked over an edit.
 * The button is placed again on each resize, so it stays square and inset 2 pixels whatever height
 * the edit gets.
 */
#include "fieldwidgets.h"

#include <QVBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

QLineEdit* makeReadOnlyEdit(const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

void styleAsTitle(QLabel* label, int pointSize)
{
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    // A taller desktop font needs more than the 31 drawn.
    label->setFixedHeight(std::max(31, label->fontMetrics().height()));
}

ButtonEdit::ButtonEdit(const QString& editName, const QString& buttonName, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(editName);
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    m_button = new QToolButton(this);
    m_button->setObjectName(buttonName);
    m_button->setText(QStringLiteral("..."));
    m_button->setCursor(Qt::PointingHandCursor);
    // The edit never takes the focus, but its button is reached by Tab.
    m_button->setFocusPolicy(Qt::TabFocus);
    m_button->setAutoRaise(true);
    // The 24-pixel right margin keeps the text from running under the button that resizeEvent
    // places at the edit's right end.
    setTextMargins(0, 0, 24, 0);
}

void ButtonEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The button is a square as tall as the edit less 2 pixels above and below: at a height of 24
    // it is 20 by 20, at x = width − 22, y = 2.
    const int side = height() - 4;
    m_button->setGeometry(width() - side - 2, 2, side, side);
}

LabelledField::LabelledField(const QString& objectName, const QString& caption, QLineEdit* edit, QWidget* parent)
    : QWidget(parent), m_edit(edit)
{
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_label = new QLabel(caption, this);
    m_label->setObjectName(objectName + QStringLiteral("Caption"));
    layout->addWidget(m_label);
    // Reparenting gives the field ownership of the edit, so the edit is deleted and hidden with
    // the field.
    edit->setParent(this);
    layout->addWidget(edit);
}
