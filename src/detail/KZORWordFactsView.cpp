// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORWordFactsView.h"

#include "detail/RVLinkButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {

// Lays out one line of facts about a character: a label joining readings, strokes and level, then
// a titled group of buttons for the simplified forms and one for the traditional forms. The
// constructor fills the label first, because addVariants() reads its text and font to choose a
// separator and to style the titles. A click on a button leaves the view as variantActivated()
// with that button's form. The label colours derive from the widget's palette and are worked out
// again when it changes.
constexpr int margin = 20;
const QString separator = QStringLiteral("  ·  ");

} // namespace

KZORWordFactsView::KZORWordFactsView(const KZORCharacterFacts &facts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("factsView"));
    setFixedHeight(lineHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(margin, 0, margin, 6);
    // The separators carry their own spaces, so the texts read as one line.
    layout->setSpacing(0);

    QStringList parts;
    if (!facts.readings.isEmpty())
        parts.append(facts.readings.join(QLatin1Char(' ')));
    if (facts.strokes > 0)
        parts.append(tr("%1画").arg(facts.strokes));
    if (const QString level = KZORCharacterFactsTable::levelText(facts.level); !level.isEmpty())
        parts.append(level);
    m_factsLbl = new QLabel(parts.join(separator), this);
    m_factsLbl->setObjectName(QStringLiteral("factsLbl"));
    m_factsLbl->setTextInteractionFlags(Qt::NoTextInteraction);
    if (facts.level > 0)
        m_factsLbl->setToolTip(tr("《通用规范汉字表》%1")
                                   .arg(KZORCharacterFactsTable::levelText(facts.level).right(3)));
    QFont font = m_factsLbl->font();
    font.setPixelSize(16);
    m_factsLbl->setFont(font);
    layout->addWidget(m_factsLbl);

    addVariants(tr("简体"), facts.simplified);
    addVariants(tr("繁体"), facts.traditional);
    layout->addStretch(1);
    applyPalette();
}

void KZORWordFactsView::addVariants(const QString &title, const QStringList &forms)
{
    if (forms.isEmpty())
        return;
    auto *layout = static_cast<QHBoxLayout *>(this->layout());
    QFont font = m_factsLbl->font();
    auto *label = new QLabel(
        (m_factsLbl->text().isEmpty() && m_titleLbls.isEmpty() ? QString() : separator) + title,
        this);
    label->setFont(font);
    layout->addWidget(label);
    m_titleLbls.append(label);

    // In the line's own font: a form reads as a word of the line, on its baseline; the button
    // around it stays as high as the line, an easy target.
    for (const QString &form : forms) {
        auto *button = new RVLinkButton(this);
        button->setObjectName(QStringLiteral("variantButton"));
        button->setText(form);
        button->setFont(font);
        // As wide as the form with a little room, as high as the line.
        button->setFixedSize(std::max(30, QFontMetrics(font).horizontalAdvance(form) + 14), 38);
        button->setAttribute(Qt::WA_Hover);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(QStringLiteral("%1 %2").arg(title, form));
        button->setAccessibleName(QStringLiteral("%1 %2").arg(title, form));
        connect(
            button, &QAbstractButton::clicked, this, [this, form] { emit variantActivated(form); });
        layout->addSpacing(4);
        layout->addWidget(button);
        m_variantButtons.append(button);
    }
}

void KZORWordFactsView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyPalette();
}

QPalette KZORWordFactsView::secondaryPalette(const QPalette &palette)
{
    // The text colour, a little lighter, still readable.
    QPalette secondary = palette;
    QColor text = secondary.color(QPalette::Text);
    text.setAlphaF(0.72f);
    secondary.setColor(QPalette::WindowText, text);
    return secondary;
}

void KZORWordFactsView::applyPalette()
{
    // The facts are secondary to the word.
    const QPalette secondary = secondaryPalette(palette());
    for (QLabel *label : std::as_const(m_titleLbls))
        label->setPalette(secondary);
    m_factsLbl->setPalette(secondary);
}
