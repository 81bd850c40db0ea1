#include "app/FirmStyle.h"
#include "app/Unit1.h"
#include "core/Deployment.h"
#include "kit/sys/Platform.h"
#include "kit/ui/Application.h"
#include "kit/ui/WidgetPlatform.h"

#include <QScreen>

int main(int argc, char** argv) {
    kit::Application application(argc, argv);
    application.useLanguage(QLocale(QLocale::Turkish, QLocale::Turkey));
    kit::WidgetPlatform platform;
    kit::Platform::install(&platform);
    FirmStyle::apply(Deployment::current().styleName);

    TForm1 form;
    if (!form.FormCreate()) return 0;
    // Without a window manager (a bare X server) maximising does nothing: take the screen.
    if (const QScreen* screen = form.screen()) form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    return application.exec();
}
