/*
 * Shows the current data folder and lets the user change the folder typed only once Modifica is
 * ticked. ApriCartellaLavoro runs the dialog modally and applies the typed folder through
 * ConfermaCartellaLavoro only when OK was pressed. AggiornaPulsantiDirLav ties the visibility of
 * Seleziona, the default button and OK to that tick, and the bottom panel paints the theme
 * gradient under its buttons.
 */
#include "base/ui/form_dir_lav.h"

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/finestre.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/colori.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace base::ui {

namespace {

// The bottom panel's background: a vertical gradient between the two theme colours.
class Gradiente : public QWidget {
public:
    explicit Gradiente(QWidget* parent) : QWidget(parent)
    {
        setObjectName(u"JvGradient1"_s);
        // Clicks on the gradient go to the panel beneath it instead of stopping at the gradient.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, coloreQt(impostazioni().ColoreChiaro));
        g.setColorAt(1, coloreQt(impostazioni().ColoreScuro));
        p.fillRect(rect(), g);
    }
};

class PannelloGradiente : public QWidget {
public:
    explicit PannelloGradiente(QWidget* parent) : QWidget(parent), m_gradiente(new Gradiente(this))
    {
        setObjectName(u"Panel1n"_s);
        // The gradient is lowered under the panel's buttons so they are drawn over it, and
        // resizeEvent keeps it covering the whole panel.
        m_gradiente->lower();
    }

protected:
    void resizeEvent(QResizeEvent*) override { m_gradiente->setGeometry(rect()); }

private:
    Gradiente* m_gradiente;
};

QString traduci(const QString& testo)
{
    return TraduciFrase(testo);
}

}  // namespace

TFormDirLav::TFormDirLav(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"TFormDirLav"_s);
    setWindowTitle(AggiungiPrefissoTitolo(traduci(u"Cartella di Lavoro"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_label2 = new QLabel(
        traduci(u"Cartella di lavoro del programma (spazio per la cartella corrente)"_s), this);
    m_label2->setObjectName(u"Label2"_s);
    // Built but hidden; nothing in this dialog shows it again.
    m_label2->hide();
    m_label1 = new QLabel(traduci(u"Cartella corrente: "_s), this);
    m_label1->setObjectName(u"Label1"_s);

    m_edit1 = new QLineEdit(this);
    m_edit1->setObjectName(u"Edit1"_s);
    // No button of this dialog is pressed by Enter.
    m_buttonSel = makeButton(this, u"Button_Sel"_s, traduci(u"Seleziona"_s));
    m_buttonDef = new QToolButton(this);
    m_buttonDef->setObjectName(u"Button_Def"_s);
    m_buttonDef->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    m_buttonDef->setToolTip(traduci(u"Riporta il percorso di Default"_s));
    m_checkBox1 = new QCheckBox(traduci(u"Modifica"_s), this);
    m_checkBox1->setObjectName(u"CheckBox1"_s);
    m_checkBox1->setToolTip(
        traduci(u"Consente di modificare la cartella di lavoro del programma"_s));

    m_panel1n = new PannelloGradiente(this);
    m_buttonEs = makeButton(m_panel1n, u"Button_Es"_s, traduci(u"Avvia Teleassistenza"_s));
    // Enabled only when the start-up services supply a remote-assistance routine; the click
    // handler checks for it again before calling it.
    m_buttonEs->setEnabled(bool(serviziAvvio().ApriTeleassistenza));
    m_buttonEs->setToolTip(
        traduci(u"Consente di avviare la Teleassistenza per ricevere consulenza a "
                u"distanza dai tecnici della Tarvo"_s));
    // Parented to the panel so that the pair is drawn over the gradient; neither button takes
    // Enter.
    const OkCancelButtons okAnnulla = makeOkCancel(m_panel1n, {.okName = u"Button1_si"_s,
                                                               .cancelName = u"Button4_annulla"_s,
                                                               .cancelText = u"&Annulla"_s,
                                                               .okDefault = false,
                                                               .autoDefault = false});
    m_buttonSi = okAnnulla.ok;
    m_buttonAnnulla = okAnnulla.cancel;

    auto* riga = new QHBoxLayout;
    riga->addWidget(m_edit1, 1);
    riga->addWidget(m_buttonSel);
    riga->addWidget(m_buttonDef);

    auto* pulsanti = new QHBoxLayout(m_panel1n);
    pulsanti->addWidget(m_buttonEs);
    pulsanti->addStretch(1);
    pulsanti->addWidget(m_buttonSi);
    pulsanti->addWidget(m_buttonAnnulla);

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 10, 10, 4);
    corpo->addWidget(m_label2);
    corpo->addWidget(m_label1);
    corpo->addLayout(riga);
    corpo->addWidget(m_checkBox1);
    corpo->addStretch(1);

    auto* tutto = new QVBoxLayout(this);
    tutto->setContentsMargins(0, 0, 0, 0);
    tutto->setSpacing(0);
    tutto->addLayout(corpo, 1);
    tutto->addWidget(m_panel1n);

    // Fixed single border, client area of 459 x 148.
    setFixedSize(459, 148);
    ContrattoFinestraBase(this, u"FormDirLav"_s, false);

    connect(m_buttonSel, &QPushButton::clicked, this, [this] {
        m_edit1->setText(
            ScegliCartellaDati(m_edit1->text(), traduci(u"Cartella contenente i Dati"_s)));
    });
    // Puts back ".Archivi" as text only; nothing is checked or applied until OK is pressed.
    connect(m_buttonDef, &QToolButton::clicked, this, [this] { m_edit1->setText(u".Archivi"_s); });
    connect(m_checkBox1, &QCheckBox::clicked, this, [this] { cliccaModifica(); });
    connect(m_buttonSi, &QPushButton::clicked, this, [this] {
        // Set before accept, so confermata() already holds true when exec returns; any other way
        // of closing the dialog leaves it false.
        m_confermata = true;
        accept();
    });
    connect(m_buttonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonEs, &QPushButton::clicked, this, [this] {
        if (serviziAvvio().ApriTeleassistenza)
            serviziAvvio().ApriTeleassistenza();
        // After remote assistance is asked for, the dialog closes unconfirmed, so the folder stays
        // as it was.
        reject();
    });

    // Modifica starts unticked, so Seleziona, the default button and OK start hidden; until it is
    // ticked, only Annulla, the assistance button or closing the window end the dialog.
    AggiornaPulsantiDirLav();
}

void TFormDirLav::imposta(const QString& cartellaDati, const QString& cartella)
{
    m_label1->setText(traduci(u"Cartella corrente: "_s) + cartellaDati);
    m_edit1->setText(cartella);
    AggiornaPulsantiDirLav();
}

QString TFormDirLav::cartella() const
{
    return m_edit1->text();
}

void TFormDirLav::AggiornaPulsantiDirLav()
{
    const bool modifica = m_checkBox1->isChecked();
    m_buttonDef->setVisible(modifica);
    m_buttonSel->setVisible(modifica);
    m_buttonSi->setVisible(modifica);
}

void TFormDirLav::cliccaModifica()
{
    // The post-increment shows the warning on the first click only, whether it ticks or unticks,
    // for the life of this dialog.
    if (m_clicModifica++ == 0)
        AvvisoTr(
            u"La modifica della cartella di lavoro può comportare la perdita di dati se non "
            u"viene fatta correttamente"_s);
    AggiornaPulsantiDirLav();
}

QString TFormDirLav::ScegliCartellaDati(const QString& iniziale, const QString& titolo)
{
    // The first pick starts at the expanded server folder, and each later pick starts where the
    // last one ended; iniziale is never used as the starting folder.
    if (m_cartellaIniziale.isEmpty())
        m_cartellaIniziale = CartellaServerEspansa();
    const auto& dialogo = serviziAvvio().dialogoApriNome;
    // Without an open-dialog service, the pick counts as cancelled and iniziale comes back.
    const QString scelto = dialogo ? dialogo(titolo, u"Nome"_s, m_cartellaIniziale,
                                             u"Cartelle |*.|Tutti i file *.*|*.*"_s)
                                   : QString();
    if (scelto.isEmpty())
        return iniziale;
    // The name chosen becomes its folder with a final separator, which is kept as the start of the
    // next pick and returned for the edit box.
    m_cartellaIniziale = ConBarraFinale(CartellaDiFile(platform::toInternalPath(scelto)));
    return m_cartellaIniziale;
}

bool ApriCartellaLavoro(const QString& cartella)
{
    return entryPoint(
        [&cartella] {
            TFormDirLav form(QApplication::activeWindow());
            form.imposta(cartelle().CartellaDati, cartella);
            form.exec();
            // If ConfermaCartellaLavoro throws, entryPoint reports the exception and the result is
            // false even though the user confirmed.
            if (form.confermata())
                ConfermaCartellaLavoro(form.cartella());
            return form.confermata();
        },
        false);
}

}  // namespace base::ui
