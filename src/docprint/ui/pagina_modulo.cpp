/*
 * Builds the page for choosing one of six print modules. Each row k from 1 to 6 pairs a radio
 * button, a name box, a title label and a print-also tick, kept in the arrays at index k-1 and in
 * m_gruppo under id k. A click on the radio, label or box calls SelezionaModulo, which clears all
 * print-also ticks; abilita then enables rows by the automation settings and colora marks the
 * chosen row. AggiornaEtichette turns names into label texts and caches each layout title in the
 * label's titolo property, keyed by its tooltip. Outside work goes through the callbacks sfoglia,
 * modifica, nomeModulo, titoloLayout and salvaDefault, each checked before use.
 */
#include "docprint/ui/pagina_modulo.h"

#include "base/ui/controlli_comuni.h"
#include "docprint/editor_layout.h"
#include "docprint/parametri_documento.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace docprint::ui {

namespace {

// Strips a trailing .pdp and then a trailing _Pdf, ignoring case: Fatt_Pdf.Pdp and Fatt.pdp both
// give Fatt, so a module and its PDF variant compare equal.
QString senzaPdf(QString nome)
{
    if (nome.endsWith(u".pdp"_s, Qt::CaseInsensitive))
        nome.chop(4);
    if (nome.endsWith(u"_Pdf"_s, Qt::CaseInsensitive))
        nome.chop(4);
    return nome;
}

// A label whose left click runs clic, if set, before the normal label handling.
class EtichettaCliccabile : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clic;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (clic && e->button() == Qt::LeftButton)
            clic();
        QLabel::mousePressEvent(e);
    }
};

}  // namespace

PaginaModulo::PaginaModulo(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"TabSheet2"_s);
    m_gruppo = new QButtonGroup(this);
    auto* griglia = new QGridLayout;
    for (int k = 1; k <= 6; ++k) {
        const QString n = QString::number(k);
        auto* r = new QRadioButton(n, this);
        r->setObjectName(u"RadioButton_"_s + n);
        m_gruppo->addButton(r, k);
        auto* e = new QLineEdit(this);
        e->setObjectName(u"Edit_"_s + n);
        e->setMinimumWidth(160);
        auto* l = new EtichettaCliccabile(this);
        l->setObjectName(u"Label_"_s + n);
        l->setMinimumWidth(260);
        // A click on the module already chosen keeps its print-also ticks.
        l->clic = [this, k] {
            if (m_gruppo->checkedId() != k)
                SelezionaModulo(k);
        };
        auto* c = base::ui::makeCheckBox(this, u"CheckBox_St"_s + n, u"stampa anche"_s);
        c->setToolTip(k == 6 ? u"Es. copia con codici a barre"_s : QString());
        // The arrays are zero-based while ids and object names run from 1 to 6.
        m_radio[std::size_t(k - 1)] = r;
        m_edit[std::size_t(k - 1)] = e;
        m_label[std::size_t(k - 1)] = l;
        m_stampaAnche[std::size_t(k - 1)] = c;
        base::ui::tieniPosto({c});
        griglia->addWidget(r, k - 1, 0);
        griglia->addWidget(e, k - 1, 1);
        griglia->addWidget(l, k - 1, 2);
        griglia->addWidget(c, k - 1, 3);
        // Only the radio turning on selects; the one turning off is ignored, so a change of choice
        // runs SelezionaModulo once.
        connect(r, &QRadioButton::toggled, this, [this, k](bool scelto) {
            if (scelto)
                SelezionaModulo(k);
        });
        // Only a click selects: Tab passing through the boxes must keep the print-also ticks.
        e->installEventFilter(this);
        // Labels refresh when editing ends, not on each keystroke, so titles are looked up once
        // per change.
        connect(e, &QLineEdit::editingFinished, this, [this] { AggiornaEtichette(); });
    }
    m_sfoglia = base::ui::makeButton(this, u"Button1"_s, u"Sfoglia ..."_s);
    m_modifica = base::ui::makeButton(this, u"BitBtn3"_s, u"Modifica"_s);
    m_default = base::ui::makeButton(this, u"Button_def"_s, u"Default"_s);
    m_elenco = base::ui::makeCheckBox(this, u"CheckBox11"_s, u"Utilizza anteprima in Sfoglia..."_s);
    auto* riga = new QHBoxLayout;
    riga->addWidget(m_sfoglia);
    riga->addWidget(m_modifica);
    riga->addWidget(m_default);
    riga->addWidget(m_elenco);
    riga->addStretch();

    auto* tpMail = new QGroupBox(u" Spedisci Email con "_s, this);
    tpMail->setObjectName(u"RadioGroup_TpMail"_s);
    auto* tpLayout = new QHBoxLayout(tpMail);
    const QString voci[] = {u"mail"_s, u"pec"_s, u"pec 2"_s};
    // There are three accounts; the first starts chosen and the third stays hidden until
    // impostaAccountPec shows it.
    for (int i = 0; i < 3; ++i) {
        m_mail[std::size_t(i)] = new QRadioButton(voci[i], tpMail);
        m_mail[std::size_t(i)]->setObjectName(u"RadioGroup_TpMail_"_s + QString::number(i));
        tpLayout->addWidget(m_mail[std::size_t(i)]);
    }
    m_mail[0]->setChecked(true);
    m_mail[2]->hide();
    m_tpMail = tpMail;

    m_aggDtA = base::ui::makeCheckBox(this, u"CheckBox_AggDtA"_s,
                                      u"Aggiorna \"Dati Aggiuntivi Testata\""_s);
    m_modRisp =
        base::ui::makeCheckBox(this, u"CheckBox_ModRisp"_s, u"Aggiorna i campi di default [...]"_s);
    base::ui::tieniPosto({m_modRisp});
    m_modRisp->hide();
    // The default-fields option is visible only while the additional-data box is ticked, and
    // modificaRisposte also needs both ticked.
    connect(m_aggDtA, &QCheckBox::toggled, m_modRisp, &QWidget::setVisible);

    auto* parametri = new QGroupBox(
        u" Parametri utili solo nella fase di creazione del modulo di stampa "_s, this);
    auto* pl = new QGridLayout(parametri);
    m_13a = new QLabel(u"Automatismi modulo:"_s, parametri);
    m_13a->setObjectName(u"Label13a"_s);
    m_13b = new QLabel(u"1=Differite 2=Immediate"_s, parametri);
    m_13b->setObjectName(u"Label13b"_s);
    m_13c = new QLabel(u"6=con Ritenuta d'acconto"_s, parametri);
    m_13c->setObjectName(u"Label13c"_s);
    m_13d = new QLabel(u"Nome in Testata doc."_s, parametri);
    m_13d->setObjectName(u"Label13d"_s);
    m_disabilita = base::ui::makeCheckBox(parametri, u"CheckBox5"_s, u"Disabilita"_s);
    m_dimensione = base::ui::makeCheckBox(parametri, u"CheckBox7"_s,
                                          u"Visualizza la dimensione max dei dati"_s);
    m_anteprimaPdf = base::ui::makeCheckBox(
        parametri, u"CheckBox3"_s, u"Visualizza in anteprima la versione Pdf del modulo"_s);
    base::ui::tieniPosto({m_13a, m_13b, m_13c, m_13d, m_disabilita});
    pl->addWidget(m_13a, 0, 0);
    pl->addWidget(m_13b, 0, 1);
    pl->addWidget(m_13c, 0, 2);
    pl->addWidget(m_disabilita, 0, 3);
    pl->addWidget(m_13d, 1, 1);
    pl->addWidget(m_dimensione, 2, 0, 1, 2);
    pl->addWidget(m_anteprimaPdf, 2, 2, 1, 2);

    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    colonna->addLayout(riga);
    auto* mezzo = new QHBoxLayout;
    mezzo->addWidget(tpMail);
    mezzo->addWidget(m_aggDtA);
    mezzo->addWidget(m_modRisp);
    mezzo->addStretch();
    colonna->addLayout(mezzo);
    colonna->addWidget(parametri);
    colonna->addStretch();

    connect(m_sfoglia, &QPushButton::clicked, this, [this] { SfogliaClick(); });
    connect(m_modifica, &QPushButton::clicked, this, [this] { ModificaClick(); });
    connect(m_default, &QPushButton::clicked, this, [this] { DefaultClick(); });
    // Toggling Disabilita changes which rows are enabled and whether rows 1 and 2 get invoice
    // prefixes.
    connect(m_disabilita, &QCheckBox::toggled, this, [this] {
        abilita();
        AggiornaEtichette();
    });
    // Starts with no automation, which hides the three hint labels, their heading and Disabilita.
    impostaAutomatismi(false, false, false);
}

void PaginaModulo::impostaNomi(const std::array<QString, 6>& nomi)
{
    for (int k = 0; k < 6; ++k)
        m_edit[std::size_t(k)]->setText(nomi[std::size_t(k)]);
}

void PaginaModulo::impostaModuli(const std::array<QString, 6>& nomi, int predefinito, int maschera)
{
    impostaNomi(nomi);
    // An out-of-range default falls back to module 3. Selecting must come first, because
    // SelezionaModulo clears the ticks that the loop then sets.
    SelezionaModulo(predefinito >= 1 && predefinito <= 6 ? predefinito : 3);
    // Bit 6-k holds module k, so module 1 is 32 and module 6 is 1; a maschera of 33 ticks modules
    // 1 and 6.
    for (int k = 1; k <= 6; ++k)
        m_stampaAnche[std::size_t(k - 1)]->setChecked((maschera & (1 << (6 - k))) != 0);
}

void PaginaModulo::impostaAutomatismi(bool differite, bool ritenuta, bool datoTestata)
{
    m_differite = differite;
    m_13b->setVisible(differite);
    m_13c->setVisible(ritenuta);
    m_13d->setVisible(datoTestata);
    m_13a->setVisible(differite || ritenuta || datoTestata);
    m_disabilita->setVisible(differite || ritenuta || datoTestata);
    abilita();
}

void PaginaModulo::impostaAccountPec(const QStringList& voci)
{
    for (int i = 0; i < 3; ++i) {
        // Shows one radio per entry up to three; entries past three are ignored, and hidden radios
        // keep their old text.
        m_mail[std::size_t(i)]->setVisible(i < voci.size());
        if (i < voci.size())
            m_mail[std::size_t(i)]->setText(voci[i]);
    }
}

int PaginaModulo::ModuloSelezionato() const
{
    // With no radio checked, checkedId gives -1, which is reported as module 3.
    const int k = m_gruppo->checkedId();
    return k >= 1 && k <= 6 ? k : 3;
}

std::array<QString, 6> PaginaModulo::nomi() const
{
    std::array<QString, 6> n;
    for (int k = 0; k < 6; ++k)
        n[std::size_t(k)] = m_edit[std::size_t(k)]->text().trimmed();
    return n;
}

int PaginaModulo::mascheraStampaAnche() const
{
    int m = 0;
    for (int k = 1; k <= 6; ++k) {
        const QCheckBox* c = m_stampaAnche[std::size_t(k - 1)];
        // Hidden boxes do not count, and colora hides the chosen module's box, so the chosen
        // module is never in the mask. With module 3 chosen and modules 1 and 6 ticked, the result
        // is 33.
        if (!c->isHidden() && c->isChecked())
            m += 1 << (6 - k);
    }
    return m;
}

bool PaginaModulo::disabilitaAutomatismi() const
{
    // A hidden Disabilita counts as unticked whatever its state.
    return !m_disabilita->isHidden() && m_disabilita->isChecked();
}

bool PaginaModulo::anteprimaPdf() const
{
    return m_anteprimaPdf->isChecked();
}
bool PaginaModulo::mostraDimensioneMax() const
{
    return m_dimensione->isChecked();
}
void PaginaModulo::impostaDimensioneMax(bool si)
{
    m_dimensione->setChecked(si);
}
void PaginaModulo::conservaOpzioni(ParametriDocumento& p) const
{
    ImpostaNomiModuli(p, nomi());
    // The size flag goes into the shared editor state, not into p.
    statoEditorLayout().VisualizzaDimensioneDati = mostraDimensioneMax();
}
bool PaginaModulo::aggiornaDatiAgg() const
{
    return m_aggDtA->isChecked();
}
bool PaginaModulo::modificaRisposte() const
{
    return m_aggDtA->isChecked() && m_modRisp->isChecked();
}

int PaginaModulo::contoMail() const
{
    for (int i = 0; i < 3; ++i)
        if (m_mail[std::size_t(i)]->isChecked())
            return i;
    // Falls back to 0 when no account is checked.
    return 0;
}

void PaginaModulo::SelezionaModulo(int k)
{
    // A k outside 1 to 6 is ignored.
    if (k < 1 || k > 6)
        return;
    {
        // Signals are blocked so that the radio's toggled handler does not call back into this
        // method.
        const QSignalBlocker b(m_radio[std::size_t(k - 1)]);
        m_radio[std::size_t(k - 1)]->setChecked(true);
    }
    for (QCheckBox* c : m_stampaAnche)
        c->setChecked(false);
    {
        const QSignalBlocker b(m_disabilita);
        // Unticked without toggled, so the label refresh tied to that signal does not run here.
        m_disabilita->setChecked(false);
    }
    abilita();
    colora();
}

bool PaginaModulo::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A mouse press in a name box selects its module; keyboard focus does not. The event is still
    // passed on, so the box receives the click as usual.
    if (evento->type() == QEvent::MouseButtonPress) {
        for (int k = 1; k <= 6; ++k)
            if (oggetto == m_edit[std::size_t(k - 1)] && ModuloSelezionato() != k)
                SelezionaModulo(k);
    }
    return QWidget::eventFilter(oggetto, evento);
}

void PaginaModulo::colora()
{
    const int sel = ModuloSelezionato();
    // The desktop theme's selection colours; the other boxes keep the theme's own.
    QPalette scelta;
    for (const QPalette::ColorGroup g :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The chosen box takes the page's highlight colours in every colour group; the other boxes
        // get QPalette(), the application default.
        scelta.setColor(g, QPalette::Base, palette().color(g, QPalette::Highlight));
        scelta.setColor(g, QPalette::Text, palette().color(g, QPalette::HighlightedText));
    }
    for (int k = 1; k <= 6; ++k) {
        const bool scelto = k == sel;
        m_edit[std::size_t(k - 1)]->setPalette(scelto ? scelta : QPalette());
        m_label[std::size_t(k - 1)]->setStyleSheet(scelto ? u"color: red;"_s : QString());
        // The chosen module's own tick is hidden, which keeps it out of mascheraStampaAnche.
        m_stampaAnche[std::size_t(k - 1)]->setVisible(!scelto);
    }
}

void PaginaModulo::abilita()
{
    // libero is true when Disabilita is hidden or ticked. Rows 1 and 2 follow the differite hint
    // and row 6 the ritenuta hint: with the differite hint shown and Disabilita unticked, rows 1
    // and 2 are greyed. Rows 3 to 5 are never changed here.
    const bool libero = m_disabilita->isHidden() || m_disabilita->isChecked();
    for (int k : {1, 2}) {
        const bool on = libero || m_13b->isHidden();
        m_edit[std::size_t(k - 1)]->setEnabled(on);
        m_radio[std::size_t(k - 1)]->setEnabled(on);
    }
    const bool on6 = libero || m_13c->isHidden();
    m_edit[5]->setEnabled(on6);
    m_radio[5]->setEnabled(on6);
}

QString PaginaModulo::fileEtichetta(int k) const
{
    QString file = m_edit[std::size_t(k - 1)]->text().trimmed();
    // An empty name or - means no module and becomes Vuoto. .Pdp is added unless the name already
    // ends in .pdp in any case, so Fatt gives Fatt.Pdp and an empty box gives Vuoto.Pdp.
    if (file.isEmpty() || file == u"-"_s)
        file = u"Vuoto"_s;
    if (!file.endsWith(u".pdp"_s, Qt::CaseInsensitive))
        file += u".Pdp"_s;
    return file;
}

void PaginaModulo::AggiornaEtichette()
{
    // Rows 1 and 2 get prefixes only while the differite hint is on and Disabilita is unticked.
    const bool prefissi = m_differite && !m_disabilita->isChecked();
    for (int k = 1; k <= 6; ++k) {
        QLabel* l = m_label[std::size_t(k - 1)];
        const QString file = fileEtichetta(k);
        // The tooltip holds the file that the cached title belongs to. titoloLayout runs only when
        // the name changed beyond .pdp or _Pdf, and without that callback the title is empty.
        if (senzaPdf(l->toolTip()) != senzaPdf(file)) {
            l->setToolTip(file);
            l->setProperty("titolo", titoloLayout ? titoloLayout(file) : QString());
        }
        QString testo = l->property("titolo").toString();
        // Row 1 with the title Standard reads "(F.Differita) -> Standard"; with no title it reads
        // "(Modulo Fattura Differita)".
        if (prefissi && k <= 2) {
            if (testo.isEmpty())
                testo = k == 1 ? u"(Modulo Fattura Differita)"_s : u"(Modulo Fattura Immediata)"_s;
            else
                testo = (k == 1 ? u"(F.Differita) -> "_s : u"(F.Immediata) -> "_s) + testo;
        }
        l->setText(testo);
    }
}

void PaginaModulo::SfogliaClick()
{
    if (!sfoglia)
        return;
    const int k = ModuloSelezionato();
    // Passes the chosen row, its current name and whether to browse with the preview.
    const QString nuovo = sfoglia(k, m_edit[std::size_t(k - 1)]->text(), m_elenco->isChecked());
    // The file chooser gives the name with its extension: the same module without is no change.
    const auto senzaEstensione = [](QString nome) {
        if (nome.endsWith(u".pdp"_s, Qt::CaseInsensitive))
            nome.chop(4);
        return nome;
    };
    // An empty result, as after cancelling, changes nothing.
    if (nuovo.isEmpty() ||
        senzaEstensione(nuovo) == senzaEstensione(m_edit[std::size_t(k - 1)]->text()))
        return;
    m_edit[std::size_t(k - 1)]->setText(nuovo);
    // The plain dialog gives no title: the label stays without one until the name changes again.
    QLabel* l = m_label[std::size_t(k - 1)];
    const QString file = fileEtichetta(k);
    // Setting the tooltip and title here lets AggiornaEtichette see an unchanged name and keep
    // this title instead of looking it up.
    l->setToolTip(file);
    l->setProperty("titolo",
                   m_elenco->isChecked() && titoloLayout ? titoloLayout(file) : QString());
    AggiornaEtichette();
}

void PaginaModulo::ModificaClick(double x, double y)
{
    if (!modifica)
        return;
    const int k = ModuloSelezionato();
    // The editor shows the box's value and may change it.
    StatoEditorLayout& st = statoEditorLayout();
    // The editor reads the size flag from shared state and may change it, so the flag is copied
    // back to the box after the call.
    st.VisualizzaDimensioneDati = m_dimensione->isChecked();
    // When nomeModulo is set it supplies the file name; otherwise the name is the box text plus
    // .Pdp.
    modifica(nomeModulo ? nomeModulo(k) : m_edit[std::size_t(k - 1)]->text() + u".Pdp"_s, x, y);
    impostaDimensioneMax(st.VisualizzaDimensioneDati);
    m_anteprimaPdf->setChecked(false);
    // Ticking a visible Disabilita fires its toggled handler, which re-enables rows and refreshes
    // the labels.
    if (!m_disabilita->isHidden())
        m_disabilita->setChecked(true);
    // A cleared tooltip never matches fileEtichetta, which is never empty, so the next refresh
    // re-reads a title that the editor may have changed.
    m_label[std::size_t(k - 1)]->setToolTip(QString());
    AggiornaEtichette();
}

void PaginaModulo::DefaultClick()
{
    // Does nothing without a salvaDefault callback.
    if (salvaDefault)
        salvaDefault();
}

}  // namespace docprint::ui
