#pragma once

#include "ui/FixedDialog.h"

#include <functional>

// The file selection dialog: name box, drive, folder and file lists. It
// returns the chosen path in FilePath or a cancellation in Cancelled, and
// names the choice in the main window's caption through `setCaption`.

namespace qdv {

struct Portfolio;

class Form5 : public ui::FixedDialog {
    Q_OBJECT
public:
    // setCaption receives the text to show between the brackets of the
    // main window's caption (QDV::setFileCaption).
    Form5(Portfolio& portfolio, std::function<void(const QString&)> setCaption,
          QWidget* parent = nullptr);

private:
    Portfolio& m_portfolio;
    std::function<void(const QString&)> m_setCaption;
};

} // namespace qdv
