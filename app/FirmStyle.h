#pragma once

#include <QProxyStyle>

// The firm's look: Qt's Fusion style in the firm's colours, with tabs drawn as coloured
// cards so the white count badges on them read well.
class FirmStyle : public QProxyStyle {
    Q_OBJECT
public:
    FirmStyle();

    // Applies the visual style of that name to the application. An unknown name is
    // reported and the program goes on with the default look.
    static bool apply(const QString& name);
    static QStringList names();

    void polish(QPalette& palette) override;
    void polish(QWidget* widget) override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
