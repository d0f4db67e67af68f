/*
 * Two read-only views of an electronic invoice's XML. PaginaXmlFE parses the bytes with
 * mail::AlberoValoriXml and copies the resulting node tree into QTreeWidget items, all placed
 * under one item that shows an XML declaration. Its check box and espandi are kept in step, and
 * espandiCambiato is emitted only when the user toggles the box. PaginaTestoFE shows the bytes
 * decoded as UTF-8 next to an inspector: the row and column spin boxes pick a line and a
 * character, and moving the text cursor sets those boxes.
 */
#include "docprint/ui/pagina_xml_fe.h"

#include "base/ui/casella_intero.h"
#include "mail/documento_elettronico.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// Builds the item for one node and then, recursively and depth first, the items for all of its
// children. The caller takes ownership by adding the returned item to a tree or to a parent item.
QTreeWidgetItem* elemento(const mail::NodoXml& nodo)
{
    auto* item = new QTreeWidgetItem(QStringList{nodo.testo});
    for (const mail::NodoXml& f : nodo.figli)
        item->addChild(elemento(f));
    return item;
}

}  // namespace

PaginaXmlFE::PaginaXmlFE(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"TabSheet_Xml"_s);
    auto* l = new QVBoxLayout(this);
    m_espandi = new QCheckBox(u"Espandi"_s, this);
    m_espandi->setObjectName(u"CheckBox_Espandi"_s);
    m_albero = new QTreeWidget(this);
    m_albero->setObjectName(u"TreeView_Xml"_s);
    m_albero->setHeaderHidden(true);
    m_albero->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(m_espandi);
    l->addWidget(m_albero);
    // espandi sets the box under a signal blocker, so only a user click reaches this lambda and
    // emits espandiCambiato.
    connect(m_espandi, &QCheckBox::toggled, this, [this](bool tutto) {
        espandi(tutto);
        emit espandiCambiato(tutto);
    });
}

bool PaginaXmlFE::carica(const QByteArray& xml, QString* errore)
{
    // The tree is cleared before parsing, so a failed parse leaves it empty instead of showing the
    // previous invoice.
    m_albero->clear();
    mail::NodoXml radice;
    const mail::EsitoXml esito = mail::AlberoValoriXml(xml, radice);
    if (!esito.ok) {
        if (errore)
            *errore = esito.errore;
        return false;
    }
    // The declaration is a fixed item made here. The root's children go under it, and the root's
    // own text is not shown.
    auto* dichiarazione =
        new QTreeWidgetItem(QStringList{u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s});
    for (const mail::NodoXml& f : radice.figli)
        dichiarazione->addChild(elemento(f));
    m_albero->addTopLevelItem(dichiarazione);
    // New items start collapsed, so the box's current state is applied again to the reloaded tree.
    espandi(m_espandi->isChecked());
    return true;
}

void PaginaXmlFE::svuota()
{
    m_albero->clear();
}

void PaginaXmlFE::espandi(bool tutto)
{
    // Blocking stops a change made from code from re-entering the toggled handler and emitting
    // espandiCambiato.
    if (m_espandi->isChecked() != tutto) {
        const QSignalBlocker b(m_espandi);
        m_espandi->setChecked(tutto);
    }
    if (tutto) {
        m_albero->expandAll();
    } else {
        m_albero->collapseAll();
    }
}

bool PaginaXmlFE::espanso() const
{
    return m_espandi->isChecked();
}

PaginaTestoFE::PaginaTestoFE(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"TabSheet_Testo"_s);
    auto* l = new QVBoxLayout(this);
    auto* ispettore = new QHBoxLayout;
    m_riga = new base::ui::CasellaIntero(this);
    m_riga->setObjectName(u"SpinEdit_Riga"_s);
    // The boxes are 1-based like the inspector. A row past the last line, or a column past the
    // line's length, just leaves the inspector fields empty.
    m_riga->setRange(1, 9999999);
    m_colonna = new base::ui::CasellaIntero(this);
    m_colonna->setObjectName(u"SpinEdit_Colonna"_s);
    m_colonna->setRange(1, 9999999);
    m_testoRiga = new QLineEdit(this);
    m_testoRiga->setObjectName(u"Edit_Riga"_s);
    m_testoRiga->setReadOnly(true);
    m_carattere = new QLineEdit(this);
    m_carattere->setObjectName(u"Edit_Carattere"_s);
    m_carattere->setReadOnly(true);
    m_carattere->setMaximumWidth(40);
    m_codice = new QLabel(this);
    m_codice->setObjectName(u"Label_Codice"_s);
    m_codice->setMinimumWidth(50);
    ispettore->addWidget(new QLabel(u"Riga"_s, this));
    ispettore->addWidget(m_riga);
    ispettore->addWidget(new QLabel(u"Colonna"_s, this));
    ispettore->addWidget(m_colonna);
    ispettore->addWidget(m_testoRiga, 1);
    ispettore->addWidget(m_carattere);
    ispettore->addWidget(m_codice);
    m_testo = new QPlainTextEdit(this);
    m_testo->setObjectName(u"Memo_Xml"_s);
    m_testo->setReadOnly(true);
    m_testo->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->addLayout(ispettore);
    l->addWidget(m_testo);
    connect(m_riga, &QSpinBox::valueChanged, this, &PaginaTestoFE::aggiornaIspettore);
    connect(m_colonna, &QSpinBox::valueChanged, this, &PaginaTestoFE::aggiornaIspettore);
    // The cursor shows where it stands.
    connect(m_testo, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor c = m_testo->textCursor();
        // The boxes are blocked so that setting row and then column does not run aggiornaIspettore
        // with a half-updated pair; it runs once after both are set. Cursor positions are 0-based,
        // so a cursor at the start of the third line gives row 3, column 1.
        const QSignalBlocker b1(m_riga), b2(m_colonna);
        m_riga->setValue(c.blockNumber() + 1);
        m_colonna->setValue(c.positionInBlock() + 1);
        aggiornaIspettore();
    });
}

void PaginaTestoFE::carica(const QByteArray& xml)
{
    m_testo->setPlainText(QString::fromUtf8(xml));
    aggiornaIspettore();
}

void PaginaTestoFE::aggiornaIspettore()
{
    const int r = m_riga->value();
    const int c = m_colonna->value();
    // Example: with row 2 holding "<a>" and column 3, the line is "<a>", the character ">" and the
    // code 62. A row outside the document gives an empty line, which in turn empties the character
    // and the code.
    const QString riga = r >= 1 && r <= m_testo->document()->blockCount()
                             ? m_testo->document()->findBlockByNumber(r - 1).text()
                             : QString();
    m_testoRiga->setText(riga);
    const QString carattere = c >= 1 && c <= riga.size() ? riga.mid(c - 1, 1) : QString();
    m_carattere->setText(carattere);
    // The number shown is the value of the character's first UTF-16 code unit.
    m_codice->setText(carattere.isEmpty() ? QString() : QString::number(carattere[0].unicode()));
}

}  // namespace docprint::ui
