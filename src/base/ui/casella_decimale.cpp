#include "base/ui/casella_decimale.h"

#include "base/messaggi.h"
#include "base/ui/casella_intero.h"

#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace base::ui {

CasellaDecimale::CasellaDecimale(QWidget* parent) : QDoubleSpinBox(parent)
{
    // A number counts once typed in full: "03/2026" must not become 3 on its way to a refusal.
    setKeyboardTracking(false);
}

bool CasellaDecimale::leggi(const QString& testo, double& x) const
{
    return LeggiNumeroCasella(TestoSenzaContorno(testo, prefix(), suffix()), x) && x >= minimum() &&
           x <= maximum();
}

QValidator::State CasellaDecimale::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    // Every key is kept: the text is judged whole once taken, not key by key.
    double x = 0;
    return leggi(input, x) ? QValidator::Acceptable : QValidator::Intermediate;
}

double CasellaDecimale::valueFromText(const QString& text) const
{
    double x = 0;
    return leggi(text, x) ? x : value();
}

QString CasellaDecimale::textFromValue(double valore) const
{
    QString testo = QDoubleSpinBox::textFromValue(valore);
    const QString virgola = locale().decimalPoint();
    if (!testo.contains(virgola))
        return testo;
    while (testo.endsWith(u'0'))
        testo.chop(1);
    if (testo.endsWith(virgola))
        testo.chop(virgola.size());
    return testo;
}

bool CasellaDecimale::testoLeggibile() const
{
    double x = 0;
    return leggi(text(), x);
}

void CasellaDecimale::mostraValore()
{
    const QSignalBlocker blocco(lineEdit());
    lineEdit()->setText(textFromValue(value()));
}

void CasellaDecimale::rifiuta()
{
    const QString testo = cleanText();
    mostraValore();
    selectAll();
    base::MostraErrore(u"Numero \""_s + testo.trimmed() + u"\" errato"_s);
}

bool CasellaDecimale::prendiTesto()
{
    if (!testoLeggibile()) {
        rifiuta();
        return false;
    }
    interpretText();
    return true;
}

void CasellaDecimale::stepBy(int steps)
{
    if (!testoLeggibile()) {
        rifiuta();
        return;
    }
    QDoubleSpinBox::stepBy(steps);
}

void CasellaDecimale::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !testoLeggibile()) {
        rifiuta();
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

void CasellaDecimale::focusOutEvent(QFocusEvent* event)
{
    // A window closing takes nothing: its last value stands, said by no message.
    if (!testoLeggibile()) {
        if (window()->isVisible())
            rifiuta();
        else
            mostraValore();
    }
    QDoubleSpinBox::focusOutEvent(event);
}

bool prendiCaselleNumeri(QWidget* finestra)
{
    const auto caselle = finestra->findChildren<QAbstractSpinBox*>();
    for (QAbstractSpinBox* c : caselle) {
        if (auto* d = dynamic_cast<CasellaDecimale*>(c)) {
            if (!d->prendiTesto())
                return false;
        } else if (auto* i = dynamic_cast<CasellaIntero*>(c)) {
            if (!i->prendiTesto())
                return false;
        }
    }
    return true;
}

void CasellaDecimale::hideEvent(QHideEvent* event)
{
    // A page of tabs that changes hides the box before it loses the focus, and Qt would put
    // its last value back without a word: the refusal is said here. A window closing hides
    // it too, after the window itself, and takes nothing.
    if (!testoLeggibile() && window()->isVisible())
        rifiuta();
    QDoubleSpinBox::hideEvent(event);
}

}  // namespace base::ui
