#include "base/ui/campo_data.h"

#include "base/date.h"
#include "base/messaggi.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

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
}

CampoData::CampoData(const QDate& data, QWidget* parent) : CampoData(parent)
{
    setDate(data);
}

void CampoData::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    m_digitato.clear();
    // After the click that gave the focus has placed the caret.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && m_digitato.isEmpty())
            selectAll();
    });
}

void CampoData::focusOutEvent(QFocusEvent* event)
{
    if (!m_digitato.isEmpty())
        applica();
    QDateEdit::focusOutEvent(event);
}

bool CampoData::eventFilter(QObject* oggetto, QEvent* event)
{
    // A click into a box that has the focus already put the caret in one part of the date,
    // and digits typed then went into that part alone ("15032026" in the year gave 5032).
    if (oggetto == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        m_digitato.isEmpty() && hasFocus())
        QTimer::singleShot(0, this, [this] {
            if (hasFocus() && m_digitato.isEmpty())
                selectAll();
        });
    return QDateEdit::eventFilter(oggetto, event);
}

void CampoData::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    const QChar c = t.size() == 1 ? t.front() : QChar();
    const QLineEdit* e = lineEdit();
    const bool tutto = !e->text().isEmpty() && e->selectedText() == e->text();
    const bool cifra = c.isDigit();
    if ((cifra && (tutto || !m_digitato.isEmpty())) || (separatore(c) && !m_digitato.isEmpty())) {
        m_digitato += c;
        if (DataDigitataCompleta(m_digitato)) {
            applica();
        } else {
            mostra(m_digitato);
        }
        event->accept();
        return;
    }
    if (!m_digitato.isEmpty()) {
        switch (event->key()) {
            case Qt::Key_Backspace:
                m_digitato.chop(1);
                if (m_digitato.isEmpty())
                    ripristina();
                else
                    mostra(m_digitato);
                event->accept();
                return;
            case Qt::Key_Escape:
                m_digitato.clear();
                ripristina();
                event->accept();
                return;
            default:
                // Enter, Tab, an arrow: the date typed so far is taken first.
                if (!applica()) {
                    event->accept();
                    return;
                }
                break;
        }
    }
    QDateEdit::keyPressEvent(event);
}

void CampoData::mostra(const QString& testo)
{
    // The box's own parser would refuse a date typed halfway; it sees the text once taken.
    const QSignalBlocker blocco(lineEdit());
    lineEdit()->setText(testo);
}

void CampoData::ripristina()
{
    mostra(textFromDateTime(dateTime()));
    selectAll();
}

bool CampoData::applica()
{
    const QString testo = m_digitato;
    m_digitato.clear();
    const QDate d = DataDaTestoDigitato(testo);
    if (!d.isValid() || d < minimumDate() || d > maximumDate()) {
        ripristina();
        base::MostraErrore(u"Data \""_s + testo + u"\" errata"_s);
        return false;
    }
    setDate(d);
    ripristina();
    return true;
}

}  // namespace base::ui
