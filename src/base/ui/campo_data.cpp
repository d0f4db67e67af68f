#include "base/ui/campo_data.h"

#include "base/date.h"
#include "base/messaggi.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QValidator>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace base::ui {

namespace {

bool separatore(QChar c)
{
    return c == u'/' || c == u'.' || c == u'-';
}

}  // namespace

bool DataDigitataCompleta(const QString& testo)
{
    qsizetype separatori = 0;
    qsizetype cifreFinali = 0;
    for (QChar c : testo) {
        if (separatore(c)) {
            ++separatori;
            cifreFinali = 0;
        } else if (c.isDigit()) {
            ++cifreFinali;
        } else {
            return false;
        }
    }
    if (separatori == 0)
        return testo.size() == 8;
    return separatori == 2 && cifreFinali == 4;
}

QDate DataDaTestoDigitato(const QString& testo)
{
    int giorno = 0;
    int mese = 0;
    int anno = 0;
    if (testo.trimmed().isEmpty() || !base::TestoInData(testo, giorno, mese, anno))
        return {};
    return QDate(anno, mese, giorno);
}

CampoData::CampoData(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(u"dd/MM/yyyy"_s);
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
    // A date set by the window (a period chosen, the calendar) while a text is being typed
    // replaces that text: leaving the box must not take the older typing over it.
    connect(this, &QDateTimeEdit::dateChanged, this, [this] {
        if (m_inCorso)
            ripristina();
    });
}

CampoData::CampoData(const QDate& data, QWidget* parent) : CampoData(parent)
{
    setDate(data);
}

void CampoData::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    // After the click that gave the focus has placed the caret.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && !m_inCorso)
            selectAll();
    });
}

void CampoData::focusOutEvent(QFocusEvent* event)
{
    if (m_inCorso)
        applica();
    QDateEdit::focusOutEvent(event);
}

bool CampoData::eventFilter(QObject* oggetto, QEvent* event)
{
    // A click into a box that has the focus already put the caret in one part of the date,
    // and digits typed then went into that part alone ("15032026" in the year gave 5032).
    if (oggetto == lineEdit() && event->type() == QEvent::MouseButtonRelease && !m_inCorso &&
        hasFocus())
        QTimer::singleShot(0, this, [this] {
            if (hasFocus() && !m_inCorso)
                selectAll();
        });
    return QDateEdit::eventFilter(oggetto, event);
}

namespace {

/// A key that changes the text: from then on the box is a plain text until the date is taken.
bool modifica(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = event->text();
    return !t.isEmpty() && t.front().isPrint() && !t.front().isSpace();
}

}  // namespace

void CampoData::keyPressEvent(QKeyEvent* event)
{
    if (!m_inCorso) {
        if (!modifica(event)) {
            QDateEdit::keyPressEvent(event);
            return;
        }
        // The box's own section editing fixed a day the month lacks into another date
        // ("31/02" gave 01/02): the text typed is read whole once taken, or refused.
        const QLineEdit* e = lineEdit();
        m_sopra = e->text().isEmpty() || e->selectedText() == e->text();
        m_inCorso = true;
        m_validatore = lineEdit()->validator();
        lineEdit()->setValidator(nullptr);
        lineEdit()->blockSignals(true);
    } else {
        switch (event->key()) {
            case Qt::Key_Escape:
                ripristina();
                event->accept();
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // The date typed is taken first; a refused one stops the key.
                if (!applica()) {
                    event->accept();
                    return;
                }
                QDateEdit::keyPressEvent(event);
                return;
            default:
                break;
        }
    }
    scrivi(event);
}

void CampoData::scrivi(QKeyEvent* event)
{
    QLineEdit* e = lineEdit();
    const QString t = event->text();
    const QChar c = t.size() == 1 ? t.front() : QChar();
    const int pos = e->cursorPosition();
    const QString prima = e->text();
    const bool dentro = !e->hasSelectedText() && pos < prima.size();
    // Typed over a date, digits replace digits and a separator steps over its own.
    if (dentro && separatore(c) && separatore(prima[pos])) {
        e->setCursorPosition(pos + 1);
    } else {
        if (dentro && c.isDigit() && prima[pos].isDigit())
            e->setSelection(pos, 1);
        // Straight to the text, as the box does: a key it leaves goes on to the window.
        static_cast<QObject*>(e)->event(event);
    }
    m_digitato = e->text();
    if (m_digitato.isEmpty()) {
        ripristina();
        return;
    }
    if (m_sopra && e->cursorPosition() == m_digitato.size() && DataDigitataCompleta(m_digitato))
        applica();
}

bool CampoData::focusNextPrevChild(bool next)
{
    // Tab takes the text typed and leaves the box, instead of stepping to the date's next part.
    if (m_inCorso) {
        applica();
        return QWidget::focusNextPrevChild(next);
    }
    return QDateEdit::focusNextPrevChild(next);
}

void CampoData::mousePressEvent(QMouseEvent* event)
{
    // The calendar button: the date typed is taken before the calendar shows a date.
    if (m_inCorso && !applica()) {
        event->accept();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

void CampoData::wheelEvent(QWheelEvent* event)
{
    if (m_inCorso && !applica()) {
        event->accept();
        return;
    }
    QDateEdit::wheelEvent(event);
}

void CampoData::mostra(const QString& testo)
{
    // The box's own parser would refuse a date typed halfway; it sees the text once taken.
    const QSignalBlocker blocco(lineEdit());
    lineEdit()->setText(testo);
}

void CampoData::ripristina()
{
    if (m_inCorso) {
        m_inCorso = false;
        lineEdit()->blockSignals(false);
        lineEdit()->setValidator(m_validatore);
    }
    m_digitato.clear();
    mostra(textFromDateTime(dateTime()));
    selectAll();
}

bool CampoData::applica()
{
    const QString testo = lineEdit()->text();
    const QDate d = DataDaTestoDigitato(testo);
    if (!d.isValid() || d < minimumDate() || d > maximumDate()) {
        ripristina();
        base::MostraErrore(u"Data \""_s + testo + u"\" errata"_s);
        return false;
    }
    ripristina();
    setDate(d);
    ripristina();
    return true;
}

}  // namespace base::ui
