#include "base/ui/casella_intero.h"

#include "base/messaggi.h"

#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace base::ui {

CasellaIntero::CasellaIntero(QWidget* parent) : QSpinBox(parent)
{
    // A number counts once typed in full: "03/2025" must not become 3 on its way to a refusal.
    setKeyboardTracking(false);
}

QValidator::State CasellaIntero::validate(QString& input, int& pos) const
{
    // Every key is kept: the text is judged whole once taken, not key by key.
    const QValidator::State s = QSpinBox::validate(input, pos);
    return s == QValidator::Invalid ? QValidator::Intermediate : s;
}

bool CasellaIntero::testoLeggibile() const
{
    QString testo = text();
    int pos = 0;
    return QSpinBox::validate(testo, pos) == QValidator::Acceptable;
}

void CasellaIntero::rifiuta()
{
    const QString testo = cleanText();
    {
        const QSignalBlocker blocco(lineEdit());
        lineEdit()->setText(textFromValue(value()));
    }
    selectAll();
    base::MostraErrore(u"Numero \""_s + testo.trimmed() + u"\" errato"_s);
}

bool CasellaIntero::prendiTesto()
{
    if (!testoLeggibile()) {
        rifiuta();
        return false;
    }
    interpretText();
    return true;
}

void CasellaIntero::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !testoLeggibile()) {
        rifiuta();
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void CasellaIntero::focusOutEvent(QFocusEvent* event)
{
    // A window closing takes nothing: its last value stands, said by no message.
    if (!testoLeggibile()) {
        if (window()->isVisible())
            rifiuta();
        else {
            const QSignalBlocker blocco(lineEdit());
            lineEdit()->setText(textFromValue(value()));
        }
    }
    QSpinBox::focusOutEvent(event);
}

void CasellaIntero::hideEvent(QHideEvent* event)
{
    // A page of tabs that changes hides the box before it loses the focus, and Qt would put
    // its last value back without a word: the refusal is said here. A window closing hides
    // it too, after the window itself, and takes nothing.
    if (!testoLeggibile() && window()->isVisible())
        rifiuta();
    QSpinBox::hideEvent(event);
}

}  // namespace base::ui
