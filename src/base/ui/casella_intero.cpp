#include "base/ui/casella_intero.h"

#include "base/messaggi.h"
#include "base/numeri.h"

#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cmath>

using namespace Qt::StringLiterals;

namespace base::ui {

CasellaIntero::CasellaIntero(QWidget* parent) : QSpinBox(parent)
{
    // A number counts once typed in full: "03/2025" must not become 3 on its way to a refusal.
    setKeyboardTracking(false);
}

QString TestoSenzaContorno(QString testo, const QString& prefisso, const QString& suffisso)
{
    if (!prefisso.isEmpty() && testo.startsWith(prefisso))
        testo.remove(0, prefisso.size());
    if (!suffisso.isEmpty() && testo.endsWith(suffisso))
        testo.chop(suffisso.size());
    return testo;
}

bool LeggiNumeroCasella(const QString& testo, double& x)
{
    // Eight decimals at most, as the program's finest picture code keeps.
    return base::TestoInNumeroSoloCifre(testo, x, 30);
}

bool CasellaIntero::leggi(const QString& testo, int& n) const
{
    double x = 0;
    if (!LeggiNumeroCasella(TestoSenzaContorno(testo, prefix(), suffix()), x) ||
        x != std::floor(x) || x < minimum() || x > maximum())
        return false;
    n = int(x);
    return true;
}

QValidator::State CasellaIntero::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    // Every key is kept: the text is judged whole once taken, not key by key.
    int n = 0;
    return leggi(input, n) ? QValidator::Acceptable : QValidator::Intermediate;
}

int CasellaIntero::valueFromText(const QString& text) const
{
    int n = 0;
    return leggi(text, n) ? n : value();
}

bool CasellaIntero::testoLeggibile() const
{
    int n = 0;
    return leggi(text(), n);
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

void CasellaIntero::stepBy(int steps)
{
    if (!testoLeggibile()) {
        rifiuta();
        return;
    }
    QSpinBox::stepBy(steps);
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
