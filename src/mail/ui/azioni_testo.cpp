#include "mail/ui/azioni_testo.h"

#include "base/messaggi.h"
#include "base/traduzione.h"
#include "base/ui/entry_point.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include <array>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

struct Colore {
    const char16_t* nome;
    Qt::GlobalColor colore;
};

const std::array<Colore, 16> coloriStandard = {{
    {u"black", Qt::black},
    {u"maroon", Qt::darkRed},
    {u"green", Qt::darkGreen},
    {u"olive", Qt::darkYellow},
    {u"navy", Qt::darkBlue},
    {u"purple", Qt::darkMagenta},
    {u"teal", Qt::darkCyan},
    {u"gray", Qt::darkGray},
    {u"silver", Qt::lightGray},
    {u"red", Qt::red},
    {u"lime", Qt::green},
    {u"yellow", Qt::yellow},
    {u"blue", Qt::blue},
    {u"fuchsia", Qt::magenta},
    {u"aqua", Qt::cyan},
    {u"white", Qt::white},
}};

}  // namespace

AzioniTesto::AzioniTesto(QWidget* finestra, QTextEdit* editor)
    : m_finestra(finestra), m_editor(editor)
{
    QObject::connect(m_editor, &QTextEdit::currentCharFormatChanged, m_finestra,
                     [this](const QTextCharFormat& f) { seguiFormato(f); });
}

QAction* AzioniTesto::nuova(QMenu* menu, const QString& nome, const QString& testo,
                            const std::function<void()>& comando, const QKeySequence& scorciatoia)
{
    auto* a = new QAction(traduci(testo), m_finestra);
    a->setObjectName(nome);
    if (!scorciatoia.isEmpty())
        a->setShortcut(scorciatoia);
    if (comando)
        QObject::connect(a, &QAction::triggered, m_finestra,
                         [comando] { base::ui::entryPoint([&comando] { comando(); }); });
    if (menu)
        menu->addAction(a);
    m_finestra->addAction(a);
    m_azioni[nome] = a;
    return a;
}

QAction* AzioniTesto::azione(const QString& nome) const
{
    const auto it = m_azioni.find(nome);
    Q_ASSERT(it != m_azioni.end());
    return it->second;
}

void AzioniTesto::formatoCarattere(const std::function<void(QTextCharFormat&)>& imposta)
{
    QTextCharFormat cf;
    imposta(cf);
    m_editor->mergeCurrentCharFormat(cf);
}

void AzioniTesto::seguiFormato(const QTextCharFormat& f)
{
    const int punti = int(f.fontPointSize() > 0 ? f.fontPointSize()
                                                : m_editor->document()->defaultFont().pointSize());
    if (m_dimensione)
        m_dimensione->setCurrentText(QString::number(punti));
    azione(u"Grassetto1"_s)->setChecked(f.fontWeight() >= QFont::Bold);
    azione(u"Corsivo1"_s)->setChecked(f.fontItalic());
    azione(u"Sottolineato1"_s)->setChecked(f.fontUnderline());
}

void AzioniTesto::creaModifica(QMenuBar* barra, const std::function<void()>& selezionaCopia,
                               const std::function<void()>& sostituisci)
{
    QMenu* modifica = barra->addMenu(traduci(u"&Modifica"_s));
    nuova(
        modifica, u"Annulla1"_s, u"&Annulla "_s, [this] { m_editor->undo(); }, QKeySequence::Undo);
    nuova(
        modifica, u"Ripristina1"_s, u"&Ripristina "_s, [this] { m_editor->redo(); },
        QKeySequence::Redo);
    modifica->addSeparator();
    nuova(
        modifica, u"Taglia1"_s, u"Taglia"_s, [this] { m_editor->cut(); }, QKeySequence::Cut);
    nuova(
        modifica, u"Copia1"_s, u"&Copia"_s, [this] { m_editor->copy(); }, QKeySequence::Copy);
    nuova(
        modifica, u"Incolla1"_s, u"&Incolla"_s, [this] { m_editor->paste(); }, QKeySequence::Paste);
    nuova(
        modifica, u"SelezionaTutto1"_s, u"Seleziona tutto"_s, [this] { m_editor->selectAll(); },
        QKeySequence::SelectAll);
    nuova(modifica, u"SelezionaCopia1"_s, u"Seleziona tutto e copia"_s, selezionaCopia,
          QKeySequence(Qt::Key_F5));
    modifica->addSeparator();
    nuova(
        modifica, u"Trova1"_s, u"&Trova..."_s,
        [this] {
            bool ok = false;
            const QString t =
                QInputDialog::getText(m_finestra, traduci(u"Trova"_s), traduci(u"Trova"_s),
                                      QLineEdit::Normal, m_ultimaRicerca, &ok);
            if (!ok || t.isEmpty())
                return;
            m_ultimaRicerca = t;
            if (!m_editor->find(t))
                base::MostraAvviso(u"Text \""_s + t + u"\" not found."_s);
        },
        QKeySequence::Find);
    nuova(
        modifica, u"TrovaSuccessivo1"_s, u"Trova Successivo"_s,
        [this] {
            if (m_ultimaRicerca.isEmpty() || !m_editor->find(m_ultimaRicerca))
                QApplication::beep();
        },
        QKeySequence(Qt::Key_F3));
    nuova(modifica, u"Sostituisci1"_s, u"Sostituisci"_s, sostituisci, QKeySequence::Replace);
}

void AzioniTesto::creaFormato(QMenuBar* barra)
{
    QMenu* formato = barra->addMenu(traduci(u"F&ormato"_s));
    nuova(formato, u"Caratteri1"_s, u"Caratteri..."_s,
          [this] {
              bool ok = false;
              const QFont f = QFontDialog::getFont(&ok, m_editor->currentFont(), m_finestra);
              if (!ok)
                  return;
              QTextCharFormat cf;
              cf.setFontPointSize(f.pointSizeF());
              cf.setFontWeight(f.bold() ? QFont::Bold : QFont::Normal);
              cf.setFontItalic(f.italic());
              cf.setFontUnderline(f.underline());
              m_editor->mergeCurrentCharFormat(cf);
          },
          {});
    struct Stile {
        const char16_t* nome;
        const char16_t* testo;
        QKeySequence::StandardKey tasto;
        void (*imposta)(QTextCharFormat&, bool);
    };
    for (const Stile& s : {Stile{u"Grassetto1", u"Grassetto", QKeySequence::Bold,
                                 [](QTextCharFormat&f, bool si) {
                                     f.setFontWeight(si ? QFont::Bold : QFont::Normal);
                                 }},
                           Stile{u"Corsivo1", u"Corsivo", QKeySequence::Italic,
                                 [](QTextCharFormat&f, bool si) { f.setFontItalic(si); }},
                           Stile{u"Sottolineato1", u"Sottolineato", QKeySequence::Underline,
                                 [](QTextCharFormat&f, bool si) { f.setFontUnderline(si); }}}) {
        const QString nome = QString::fromUtf16(s.nome);
        const auto imposta = s.imposta;
        nuova(
            formato, nome, QString::fromUtf16(s.testo),
            [this, nome, imposta] {
                const bool si = azione(nome)->isChecked();
                formatoCarattere([imposta, si](QTextCharFormat& f) { imposta(f, si); });
            },
            s.tasto)
            ->setCheckable(true);
    }
    formato->addSeparator();
    struct Allinea {
        const char16_t* nome;
        const char16_t* testo;
        Qt::Alignment a;
    };
    for (const Allinea& a : {Allinea{u"AllineaSinistra1", u"Allinea a sinistra", Qt::AlignLeft},
                             Allinea{u"Centra1", u"Centra", Qt::AlignHCenter},
                             Allinea{u"AllineaDestra1", u"Allinea a destra", Qt::AlignRight},
                             Allinea{u"Giustifica1", u"Giustifica", Qt::AlignJustify}}) {
        const Qt::Alignment al = a.a;
        nuova(formato, QString::fromUtf16(a.nome), QString::fromUtf16(a.testo),
              [this, al] { m_editor->setAlignment(al); }, {});
    }
    formato->addSeparator();
    QMenu* colori = formato->addMenu(traduci(u"Colore testo"_s));
    colori->setObjectName(u"ColoreTesto1"_s);
    nuova(colori, u"Automatic"_s, u"Automatic"_s,
          [this] {
              formatoCarattere([this](QTextCharFormat& f) {
                  f.setForeground(m_editor->palette().color(QPalette::Text));
              });
          },
          {});
    for (const Colore& c : coloriStandard) {
        const QColor colore(c.colore);
        nuova(colori, QString::fromUtf16(c.nome), QString::fromUtf16(c.nome),
              [this, colore] {
                  formatoCarattere([colore](QTextCharFormat& f) { f.setForeground(colore); });
              },
              {});
    }
}

void AzioniTesto::creaDimensione(QToolBar* barra)
{
    m_dimensione = new QComboBox(barra);
    m_dimensione->setObjectName(u"FontSize"_s);
    for (int p : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_dimensione->addItem(QString::number(p));
    barra->addWidget(m_dimensione);
    QObject::connect(m_dimensione, &QComboBox::activated, m_editor, [this](int indice) {
        const double p = m_dimensione->itemText(indice).toDouble();
        if (p <= 0)
            return;
        QTextCharFormat cf;
        cf.setFontPointSize(p);
        m_editor->mergeCurrentCharFormat(cf);
        m_editor->setFocus();
    });
}

void AzioniTesto::sostituisciConDialogo()
{
    bool ok = false;
    const QString cerca =
        QInputDialog::getText(m_finestra, traduci(u"Sostituisci"_s), traduci(u"Trova"_s),
                              QLineEdit::Normal, m_ultimaRicerca, &ok);
    if (!ok || cerca.isEmpty())
        return;
    const QString con =
        QInputDialog::getText(m_finestra, traduci(u"Sostituisci"_s), traduci(u"Sostituisci con"_s),
                              QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    m_ultimaRicerca = cerca;
    if (sostituisci(cerca, con) == 0)
        base::MostraAvviso(u"Text \""_s + cerca + u"\" not found."_s);
}

int AzioniTesto::sostituisci(const QString& cerca, const QString& con)
{
    QTextDocument* doc = m_editor->document();
    QTextCursor modifica(doc);
    modifica.beginEditBlock();
    int n = 0;
    QTextCursor trovato = doc->find(cerca, 0);
    while (!trovato.isNull()) {
        trovato.insertText(con);
        ++n;
        trovato = doc->find(cerca, trovato.position());
    }
    modifica.endEditBlock();
    return n;
}

}  // namespace mail::ui
