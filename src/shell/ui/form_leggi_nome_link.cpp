/*
 * Asks for a manual index entry's name and link through a small fixed-size dialog with a name
 * field, a link field, a paste button, a browse button and OK/Cancel. LeggiNomeLink seeds both
 * fields through imposta, runs the dialog modally over the active window and writes nome() and
 * link() back to its arguments only when the dialog is accepted. The browse button goes through
 * the replaceable scegliFile callback. Enter is handled per field rather than by a default button,
 * so pressing it never skips the link.
 */
#include "shell/ui/form_leggi_nome_link.h"

#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

}  // namespace

TFormLeggiNomeLink::TFormLeggiNomeLink(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormLeggiNomeLink"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Leggi"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* etichettaNome = new QLabel(traduci(u"Nome"_s), this);
    m_labeledEdit1 = new QLineEdit(this);
    m_labeledEdit1->setObjectName(u"LabeledEdit1"_s);
    etichettaNome->setBuddy(m_labeledEdit1);
    // Created with empty text: the button shows only the icon set on the next line.
    m_incolla = base::ui::makeButton(this, u"SpeedButton_Incolla"_s, QString());
    m_incolla->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_incolla->setToolTip(traduci(u"Incolla il contenuto degli appunti di Windows"_s));
    auto* etichettaLink = new QLabel(traduci(u"link"_s), this);
    m_labeledEdit2 = new QLineEdit(this);
    m_labeledEdit2->setObjectName(u"LabeledEdit2"_s);
    etichettaLink->setBuddy(m_labeledEdit2);
    m_sfoglia = base::ui::makeButton(this, u"SpeedButton_Sfoglia"_s, QString());
    m_sfoglia->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_sfoglia->setToolTip(traduci(u"File Help"_s));

    auto* griglia = new QGridLayout;
    griglia->addWidget(etichettaNome, 0, 0, 1, 2);
    griglia->addWidget(m_labeledEdit1, 1, 0);
    griglia->addWidget(m_incolla, 1, 1);
    griglia->addWidget(etichettaLink, 2, 0, 1, 2);
    griglia->addWidget(m_labeledEdit2, 3, 0);
    griglia->addWidget(m_sfoglia, 3, 1);

    auto* pannello = new PannelloPulsanti(this);
    pannello->righe()->addStretch(1);
    // With neither okDefault nor autoDefault, Enter in a field clicks no button, so only the
    // returnPressed handlers below decide what Enter does.
    const base::ui::OkCancelButtons okAnnulla = base::ui::addOkCancel(pannello->righe(), pannello,
                                                                      {.okName = u"BitBtn1"_s,
                                                                       .cancelName = u"BitBtn2"_s,
                                                                       .okDefault = false,
                                                                       .autoDefault = false});
    m_ok = okAnnulla.ok;
    m_annulla = okAnnulla.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addStretch(1);
    layout->addWidget(pannello);
    resize(344, 161);

    // The pointer is not stored; the contract is given the dialog and the Fissa type, matching the
    // fixed size set above.
    new ContrattoFinestra(this, u"FormLeggiNomeLink"_s, ContrattoFinestra::Tipo::Fissa);

    // The default picker offers only .html files, starting in the folder it is given and proposing
    // the current link; an empty return means the user cancelled.
    scegliFile = [](const QString& cartella, const QString& proposto) {
        return ScegliFileStd(traduci(u"File Help"_s), proposto, cartella, QString(),
                             u"File Help |*.html"_s, false);
    };

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_annulla, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the name field moves to the link field while that field is not hidden; otherwise it
    // accepts at once.
    connect(m_labeledEdit1, &QLineEdit::returnPressed, this, [this] {
        if (!m_labeledEdit2->isHidden())
            m_labeledEdit2->setFocus();
        else
            accept();
    });
    // Enter moves on; a blank link becomes "  ...  " only on "OK", as the user's word.
    connect(m_labeledEdit2, &QLineEdit::returnPressed, this, [this] {
        // Enter on an empty or whitespace-only link does nothing, while OK still accepts such a
        // link.
        if (!m_labeledEdit2->text().trimmed().isEmpty())
            accept();
    });
    connect(m_incolla, &QPushButton::clicked, this, [this] {
        // The name is replaced only when TestoAppunti reports that it read text, so a failed
        // clipboard read leaves the typed name untouched.
        if (QString testo; base::ui::TestoAppunti(testo))
            m_labeledEdit1->setText(testo);
    });
    connect(m_sfoglia, &QPushButton::clicked, this, &TFormLeggiNomeLink::sfoglia);
}

// Called before exec; the focus goes to the name field whichever of the two values is filled.
void TFormLeggiNomeLink::imposta(const QString& nome, const QString& link)
{
    m_labeledEdit1->setText(nome);
    m_labeledEdit2->setText(link);
    m_labeledEdit1->setFocus();
}

QString TFormLeggiNomeLink::nome() const
{
    return m_labeledEdit1->text();
}

QString TFormLeggiNomeLink::link() const
{
    return m_labeledEdit2->text();
}

void TFormLeggiNomeLink::sfoglia()
{
    // The picker starts in the expanded server folder and proposes the link currently typed; on
    // cancel nothing changes.
    const QString scelto = scegliFile(base::CartellaServerEspansa(), m_labeledEdit2->text());
    if (scelto.isEmpty())
        return;
    // The link stores the picked path as reduced by NomeFileDaPercorso. A blank name is filled
    // from the same path through NomeBaseFile, and a name already typed is kept.
    m_labeledEdit2->setText(base::NomeFileDaPercorso(scelto));
    if (m_labeledEdit1->text().trimmed().isEmpty())
        m_labeledEdit1->setText(base::NomeBaseFile(scelto));
}

bool LeggiNomeLink(QString& nome, QString& link)
{
    return base::ui::entryPoint(
        [&] {
            // The dialog is a local object, so it is destroyed when the lambda returns, whatever
            // exec returned.
            TFormLeggiNomeLink dialogo(QApplication::activeWindow());
            dialogo.imposta(nome, link);
            if (dialogo.exec() != QDialog::Accepted)
                return false;
            // The caller's strings change only on acceptance. Cancel returns false and leaves them
            // as they were, and false is also the fallback value given to entryPoint.
            nome = dialogo.nome();
            link = dialogo.link();
            return true;
        },
        false);
}

}  // namespace shell::ui
