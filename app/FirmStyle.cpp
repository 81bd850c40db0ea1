/*
 * Gives the application a Fusion-based proxy style with its own palette, tab-bar text colours, tab
 * shapes and password character. apply installs it only for a name that names() lists. Otherwise
 * it reports the name and installs plain Fusion. Once installed, Qt calls the two polish overloads
 * to set colours. It then calls drawControl and styleHint while painting, and anything not handled
 * here goes on to Fusion.
 */
#include "app/FirmStyle.h"

#include "kit/sys/Platform.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTabBar>

namespace {
const QColor kLacivert(0x0D, 0x2A, 0x4A);
const QColor kMavi(0x1D, 0x5F, 0xA8);
const QColor kAcikMavi(0x4A, 0x90, 0xD9);
const QColor kZemin(0xF3, 0xF6, 0xFA);
} // namespace

// QProxyStyle takes ownership of the Fusion instance created here as its base style.
FirmStyle::FirmStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QStringList FirmStyle::names() {
    return {QStringLiteral("Kelvar Lacivert")};
}

// Example: "Kelvar Lacivert" installs a new FirmStyle and returns true. Any other text shows an
// error report, installs Fusion and returns false.
bool FirmStyle::apply(const QString& name) {
    if (!names().contains(name)) {
        kit::Platform::instance().showErrorReport(QStringLiteral("Görsel stil bulunamadı: %1").arg(name));
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        return false;
    }
    // QApplication takes ownership of the style it is given.
    QApplication::setStyle(new FirmStyle);
    return true;
}

void FirmStyle::polish(QPalette& palette) {
    // The single-colour constructor derives every role from kZemin, and the lines below replace
    // only the roles they name.
    palette = QPalette(kZemin);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xE9, 0xEF, 0xF7));
    palette.setColor(QPalette::Button, QColor(0xE4, 0xEB, 0xF4));
    palette.setColor(QPalette::ButtonText, kLacivert);
    palette.setColor(QPalette::WindowText, QColor(0x1A, 0x22, 0x2C));
    palette.setColor(QPalette::Text, QColor(0x1A, 0x22, 0x2C));
    palette.setColor(QPalette::Highlight, kMavi);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, kMavi);
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, kLacivert);
}

void FirmStyle::polish(QWidget* widget) {
    // The base polish runs first, and only tab bars then get white text in both roles.
    QProxyStyle::polish(widget);
    // Tabs are dark cards: their captions are white.
    if (auto* bar = qobject_cast<QTabBar*>(widget)) {
        QPalette palette = bar->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::ButtonText, Qt::white);
        bar->setPalette(palette);
    }
}

void FirmStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    // Only the tab shape is drawn here; tab labels and every other element go to the base style
    // below.
    if (element == CE_TabBarTabShape) {
        // A null cast, when the option is not a tab option, also falls through to the base style.
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            const bool selected = tab->state & State_Selected;
            const bool hot = tab->state & State_MouseOver;
            // The icons are drawn in navy: the chosen tab is the light one, not a navy one.
            QColor fill = selected ? kAcikMavi : hot ? QColor(0x35, 0x7A, 0xC6) : kMavi;
            // A factor of 160 makes a disabled tab's fill 60 percent brighter.
            if (!(tab->state & State_Enabled)) fill = fill.lighter(160);
            // save and restore keep the pen, brush and antialiasing changes out of later drawing.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            // Inset one pixel at the left, top and right; the bottom stays flush.
            painter->drawRoundedRect(QRectF(tab->rect).adjusted(1, 1, -1, 0), 4, 4);
            if (selected) {
                painter->setBrush(QColor(0xF2, 0x8C, 0x28));
                // A 3-pixel strip at the bottom edge, 6 pixels in from each side: a 120-pixel tab
                // gets a 108-pixel strip.
                painter->drawRect(
                    QRectF(tab->rect.left() + 6, tab->rect.bottom() - 2, tab->rect.width() - 12, 3));
            }
            painter->restore();
            // Returning skips the base style's own tab shape.
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int FirmStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    // Passwords show as asterisks.
    if (hint == SH_LineEdit_PasswordCharacter) return u'*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
