#include "forms/WebBrowser.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

std::function<void(const std::string&)>& Opener()
{
    static std::function<void(const std::string&)> Instance;
    return Instance;
}

} // namespace

void SetWebAddressOpener(std::function<void(const std::string&)> NewOpener) { Opener() = std::move(NewOpener); }

void OpenWebAddress(const std::string& Address)
{
    if (Opener()) {
        Opener()(Address);
        return;
    }
    // The desktop's handler for web addresses starts the browser detached;
    // its result is of no interest to us.
    QDesktopServices::openUrl(QUrl(QString::fromStdString(Address), QUrl::StrictMode));
}
