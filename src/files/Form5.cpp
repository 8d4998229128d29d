#include "files/Form5.h"

#include "model/Portfolio.h"

namespace qdv {

Form5::Form5(Portfolio& portfolio, std::function<void(const QString&)> setCaption, QWidget* parent)
    : ui::FixedDialog(parent, 5595, 3705, QStringLiteral("Select a file")), m_portfolio(portfolio),
      m_setCaption(std::move(setCaption)) {
    setObjectName(QStringLiteral("Form5"));
}

} // namespace qdv
