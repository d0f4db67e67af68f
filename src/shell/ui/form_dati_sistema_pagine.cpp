// The eleven pages of "Dati di Sistema": the plain controls built from VociDatSys, the
// special ones (rounding codes, folders, backup folders, counter, window choices) here.

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/multiutente.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "shell/pagine_dati_sistema.h"
#include "shell/ui/form_dati_sistema.h"
#include "shell/ui/gruppo_radio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

QString testoDi(std::u16string_view t)
{
    return QString::fromUtf16(t.data(), qsizetype(t.size()));
}

QLabel* nota(const QString& testo, QWidget* genitore)
{
    auto* l = new QLabel(testo, genitore);
    l->setWordWrap(true);
    return l;
}

// A row of widgets with a stretch at its end.
QHBoxLayout* riga(QBoxLayout* colonna, std::initializer_list<QWidget*> widgets = {})
{
    auto* r = new QHBoxLayout;
    for (QWidget* w : widgets)
        r->addWidget(w);
    r->addStretch(1);
    colonna->addLayout(r);
    return r;
}

}  // namespace

void TFormDatSys::costruisciPagine()
{
    for (int codice : CodiciPagine) {
        QVBoxLayout* colonna = nullptr;
        QWidget* pagina = nuovaPagina(codice, colonna);
        QBoxLayout* dove = colonna;
        QWidget* genitore = pagina;
        QHBoxLayout* ultimaRiga = nullptr;
        for (const VoceDatSys& v : VociDatSys()) {
            if (v.pagina != codice)
                continue;
            const QString nome = testoDi(v.nome);
            const QString testo = testoDi(v.testo);
            QWidget* w = nullptr;
            switch (v.tipo) {
                case TipoVoceDatSys::Casella:
                    w = casella(nome, testo, v.tag);
                    break;
                case TipoVoceDatSys::Numero:
                    w = numero(nome, v.minimo, v.massimo, v.tag);
                    break;
                case TipoVoceDatSys::Testo:
                    w = this->testo(nome, v.tag);
                    break;
                case TipoVoceDatSys::Colore:
                    w = pannelloColore(nome, v.tag);
                    break;
                case TipoVoceDatSys::Gruppo: {
                    GruppoRadio* g = gruppo(nome, testo, testoDi(v.voci).split(u'|'), v.tag);
                    g->setColonne(v.colonne);
                    w = g;
                    break;
                }
                case TipoVoceDatSys::Nota:
                    if (v.opzioni & SoloIndice) {
                        indicizza(nullptr, testo, codice);
                        continue;
                    }
                    w = nota(testo, genitore);
                    break;
                case TipoVoceDatSys::Riquadro: {
                    auto* r = new QGroupBox(testo, pagina);
                    r->setObjectName(nome);
                    colonna->addWidget(r);
                    indicizza(r, testo, codice);
                    dove = new QVBoxLayout(r);
                    genitore = r;
                    ultimaRiga = nullptr;
                    continue;
                }
                case TipoVoceDatSys::FineRiquadro:
                    dove = colonna;
                    genitore = pagina;
                    ultimaRiga = nullptr;
                    continue;
                case TipoVoceDatSys::Speciale:
                    costruisciSpeciale(nome, pagina, colonna);
                    ultimaRiga = nullptr;
                    continue;
            }
            w->setParent(genitore);
            // A control after its caption sits with it in a box of its own, so the two are
            // shown and hidden together.
            QWidget* posto = w;
            if (v.tipo == TipoVoceDatSys::Numero || v.tipo == TipoVoceDatSys::Testo ||
                v.tipo == TipoVoceDatSys::Colore) {
                posto = new QWidget(genitore);
                auto* r = new QHBoxLayout(posto);
                r->setContentsMargins(0, 0, 0, 0);
                if (!testo.isEmpty()) {
                    auto* l = new QLabel(testo, posto);
                    r->addWidget(l);
                    if (!(v.opzioni & NonIndicizzata))
                        indicizza(l, testo, codice);
                }
                r->addWidget(w, v.tipo == TipoVoceDatSys::Testo ? 1 : 0);
            } else if (!(v.opzioni & NonIndicizzata)) {
                if (auto* g = qobject_cast<GruppoRadio*>(w))
                    indicizzaGruppo(g, codice);
                else if (auto* c = qobject_cast<QCheckBox*>(w))
                    indicizza(c, c->text(), codice);
            }
            if ((v.opzioni & Accanto) && ultimaRiga) {
                ultimaRiga->insertWidget(ultimaRiga->count() - 1, posto);
            } else {
                ultimaRiga = riga(dove, {posto});
                if (v.tipo == TipoVoceDatSys::Testo)
                    ultimaRiga->setStretch(0, 1);
            }
            if (v.opzioni & Modificabile)
                m_modificabili.push_back(w);
            if (v.opzioni & Riservata)
                m_riservati.push_back(posto);
            if (v.opzioni & Aggiorna)
                collegaAggiorna(qobject_cast<QCheckBox*>(w));
            m_posti[nome] = posto;
        }
        colonna->addStretch(1);
    }
    m_salvataggio = findChild<QCheckBox*>(u"CheckBoxSalvataggio"_s);
    m_gruppoSalvare = findChild<QGroupBox*>(u"GroupBoxSalvare"_s);
    m_ogniGiorno = findChild<QCheckBox*>(u"CheckBoxSalvaGiorno"_s);
    m_oraMinuti = {m_posti.at(u"SpinEditOra"_s), m_posti.at(u"SpinEditMinuti"_s)};
    m_conferma = findChild<QCheckBox*>(u"CheckBoxConfermaSalvataggio"_s);
    m_soloModificati = findChild<QCheckBox*>(u"CheckBoxSoloModificati"_s);
    m_accessori = findChild<QWidget*>(u"RadioGroupFileAccessori"_s);
    m_nome = findChild<QLineEdit*>(u"EditNomePostazione"_s);
    m_codicePostazione = findChild<QSpinBox*>(u"SpinEditPostazione"_s);
    m_codicePostazione->setMaximum(std::max(1, base::statoMultiutente().MaxUtenti));
    m_riservatiOk = findChild<QCheckBox*>(u"CheckBoxComandiRiservati"_s);
    m_annoDueCifre = findChild<QCheckBox*>(u"CheckBoxAnnoDueCifre"_s);
    m_coloriFinestre = findChild<QCheckBox*>(u"CheckBoxColoriFinestre"_s);
    m_coloriFinestreControlli = {m_posti.at(u"PanelColoreChiaro"_s),
                                 m_posti.at(u"PanelColoreScuro"_s)};
    m_scala = findChild<QCheckBox*>(u"CheckBoxScalaFinestre"_s);
    m_coloreClienti = findChild<QPushButton*>(u"PanelColoreClienti"_s);
    m_coloreFornitori = findChild<QPushButton*>(u"PanelColoreFornitori"_s);
    m_coloreIntest = findChild<QPushButton*>(u"PanelColoreIntestTabelle"_s);
}

void TFormDatSys::costruisciSpeciale(const QString& nome, QWidget* p, QVBoxLayout* c)
{
    if (nome == u"Arrotondamenti")
        costruisciArrotondamenti(p, c);
    else if (nome == u"Postazione")
        costruisciPostazione(p, c);
    else if (nome == u"Cartelle")
        costruisciCartelle(p, c);
    else if (nome == u"CartelleSalvataggio")
        costruisciCartelleSalvataggio(p, c);
    else if (nome == u"NumeroPrimaNota")
        costruisciNumeroPrimaNota(p, c);
    else if (nome == u"Finestre")
        costruisciFinestre(p, c);
    else if (nome == u"ColoriDefault")
        costruisciColoriDefault(p, c);
}

void TFormDatSys::costruisciArrotondamenti(QWidget* p, QVBoxLayout* c)
{
    auto* griglia = new QGridLayout;
    c->addLayout(griglia);
    const struct {
        QString nome;
        QString etichetta;
        int ValoriDatSys::*campo;
    } righe[] = {
        {u"ImportiPN"_s, u"Importi Prima Nota"_s, &ValoriDatSys::TipoArrImportiPN},
        {u"Moneta2"_s, u"Importi in \"Moneta 2\""_s, &ValoriDatSys::TipoArrMoneta2},
        {u"Quantita"_s, u"Quantità "_s, &ValoriDatSys::TipoArrQuantita},
        {u"PercPiu"_s, u"Percentuali +"_s, &ValoriDatSys::TipoArrPercPiu},
        {u"PercMeno"_s, u"Percentuali -"_s, &ValoriDatSys::TipoArrPercMeno},
    };
    m_codici.reserve(std::size(righe));
    int r = 0;
    for (const auto& d : righe) {
        auto* e = new QLineEdit(p);
        e->setObjectName(u"EditArr"_s + d.nome);
        e->setReadOnly(true);
        e->setMinimumWidth(260);
        QPushButton* b = base::ui::makeButton(p, u"ButtonArr"_s + d.nome, u"..."_s);
        b->setToolTip(u"Consente la modifica del tipo di arrotondamento"_s);
        etichetta(e, 3100 + r);
        etichetta(b, 3100 + r);
        griglia->addWidget(new QLabel(d.etichetta, p), r, 0);
        griglia->addWidget(e, r, 1);
        griglia->addWidget(b, r, 2);
        m_codici.push_back({d.etichetta.trimmed(), d.campo, e});
        const std::size_t i = m_codici.size() - 1;
        connect(b, &QPushButton::clicked, this, [this, i] { scegliCodice(m_codici[i]); });
        e->setProperty("indiceCodice", int(i));
        ++r;
    }
    griglia->setColumnStretch(1, 1);
    indicizza(nullptr, u"Arrotondamento, cifre decimali, precisione"_s, 31);
}

void TFormDatSys::costruisciPostazione(QWidget* p, QVBoxLayout* c)
{
    c->addWidget(nota(
        u"Il codice identificativo utente deve essere univoco per ogni utente collegato al Server"_s,
        p));
    c->addWidget(nota(u"Utilizzabili solo nella versione multiutente"_s, p));
    QString elenco;
    if (base::impostazioni().MultiutenteOk)
        base::ElencoUtentiCollegati(elenco);
    m_utentiCollegati = nota(u"Codici Utenti collegati: "_s + elenco, p);
    m_utentiCollegati->setObjectName(u"LabelUtentiCollegati"_s);
    c->addWidget(m_utentiCollegati);
    m_interoPercorso =
        base::ui::makeCheckBox(p, u"CheckBoxInteroPercorso"_s, u"Riporta intero percorso"_s);
    etichetta(m_interoPercorso, 4003);
    c->addWidget(m_interoPercorso);
    indicizza(m_interoPercorso, m_interoPercorso->text(), 40);
}

void TFormDatSys::costruisciCartelle(QWidget* p, QVBoxLayout* c)
{
    auto* griglia = new QGridLayout;
    c->addLayout(griglia);
    m_etichettaServer = new QLabel(u"Cartella Server"_s, p);
    auto* etichettaPN = new QLabel(u"Cartella prima nota"_s, p);
    auto* etichettaScambio = new QLabel(u"Cartella di scambio"_s, p);
    m_server = testo(u"EditCartellaServer"_s, 4101);
    m_primaNota = testo(u"EditCartellaPrimaNota"_s, 4102);
    m_scambio = testo(u"EditCartellaScambio"_s, 4103);
    const bool sceltaCartella = bool(serviziDatiSistema().ScegliCartella);
    int r = 0;
    for (const auto& [l, e] :
         {std::pair{m_etichettaServer, m_server}, std::pair{etichettaPN, m_primaNota},
          std::pair{etichettaScambio, m_scambio}}) {
        e->setParent(p);
        QPushButton* sfoglia = base::ui::makeButton(p, u"Sfoglia_"_s + e->objectName(), u"..."_s);
        if (sceltaCartella) {
            QLabel* etichettaCartella = l;
            QLineEdit* edit = e;
            connect(sfoglia, &QPushButton::clicked, this, [this, edit, etichettaCartella] {
                ScegliCartellaDatSys(edit, etichettaCartella->text());
            });
        } else {
            base::ui::markNotAvailable(sfoglia, u"Scelta della cartella non disponibile"_s);
        }
        griglia->addWidget(l, r * 2, 0, 1, 2);
        griglia->addWidget(e, r * 2 + 1, 0);
        griglia->addWidget(sfoglia, r * 2 + 1, 1);
        indicizza(l, l == m_etichettaServer ? u"Cartella Server"_s : l->text(), 41);
        ++r;
    }
    griglia->setColumnStretch(0, 1);

    QPushButton* difServer =
        base::ui::makeButton(p, u"ButtonServerDefault"_s, u"Riporta il percorso di Default"_s);
    QPushButton* difPN =
        base::ui::makeButton(p, u"ButtonPrimaNotaServer"_s,
                             u"Riporta lo stesso percorso del Server per la Prima Nota"_s);
    QPushButton* difScambio =
        base::ui::makeButton(p, u"ButtonScambioServer"_s,
                             u"Riporta lo stesso percorso del Server per la Cartella di scambio"_s);
    m_pulsanteDefault = base::ui::makeButton(p, u"ButtonAltreCartelleDefault"_s,
                                             u"Imposta di default le altre cartelle"_s);
    for (QPushButton* b : {difServer, difPN, difScambio, m_pulsanteDefault})
        riga(c, {b});
    connect(difServer, &QPushButton::clicked, this, [this] { m_server->setText(u".Archivi"_s); });
    connect(difPN, &QPushButton::clicked, this, [this] { m_primaNota->setText(m_server->text()); });
    connect(difScambio, &QPushButton::clicked, this, [this] { cartellaScambioDaServer(); });
    connect(m_pulsanteDefault, &QPushButton::clicked, this, [this] {
        m_primaNota->setText(m_server->text());
        cartellaScambioDaServer();
    });

    m_cartelleDefault =
        casella(u"CheckBoxCartelleDefault"_s, u"Imposta di default le altre cartelle"_s, 4104);
    m_cartelleDefault->setParent(p);
    collegaAggiorna(m_cartelleDefault);
    c->addWidget(m_cartelleDefault);

    const base::Cartelle& cart = base::cartelle();
    QLabel* origine = nota(u"Origine  :   "_s + cart.CartellaDati, p);
    QLabel* programma = nota(u"Programma:   "_s + cart.CartellaProgramma, p);
    programma->setVisible(cart.CartellaDati != cart.CartellaProgramma);
    c->addWidget(origine);
    c->addWidget(programma);
    indicizza(origine, u"Origine"_s, 41);
    indicizza(programma, u"Programma"_s, 41);
}

void TFormDatSys::costruisciCartelleSalvataggio(QWidget* p, QVBoxLayout* c)
{
    auto* gruppoCartelle = new QGroupBox(u" Cartelle di salvataggio "_s, p);
    gruppoCartelle->setObjectName(u"GroupBoxCartelle"_s);
    m_gruppoCartelle = gruppoCartelle;
    auto* griglia = new QGridLayout(gruppoCartelle);
    m_etichettaGiorni = new QLabel(u"ogni quanti giorni salvare"_s, gruppoCartelle);
    griglia->addWidget(m_etichettaGiorni, 0, 3);
    const bool sceltaCartella = bool(serviziDatiSistema().ScegliCartella);
    for (int i = 0; i < 3; ++i) {
        const std::size_t k = std::size_t(i);
        const QString n = QString::number(i + 1);
        CartellaSalvataggio& s = m_salva[k];
        s.casella = casella(u"CheckBoxCartella"_s + n, u"Cartella "_s + n, 5101 + i * 10);
        collegaAggiorna(s.casella);
        s.cartella = testo(u"EditCartellaSalvataggio"_s + n, 5102 + i * 10);
        s.sfoglia = base::ui::makeButton(gruppoCartelle, u"SfogliaSalvataggio"_s + n, u"..."_s);
        if (sceltaCartella)
            connect(s.sfoglia, &QPushButton::clicked, this,
                    [this, i] { scegliCartellaSalvataggio(i); });
        else
            base::ui::markNotAvailable(s.sfoglia, u"Scelta della cartella non disponibile"_s);
        s.predefinita = base::ui::makeButton(gruppoCartelle, u"DefaultSalvataggio"_s + n,
                                             u"Riporta il percorso di Default"_s);
        connect(s.predefinita, &QPushButton::clicked, this,
                [&s, n] { s.cartella->setText(u".Salva"_s + n); });
        s.giorni = numero(u"SpinEditGiorni"_s + n, 1, 999, 5103 + i * 10);
        s.etichettaUltimo =
            new QLabel(u"Ultimo salvataggio su questa cartella effettuato il"_s, gruppoCartelle);
        s.ultimo = new QDateEdit(gruppoCartelle);
        s.ultimo->setObjectName(u"DateTimePicker"_s + n);
        s.ultimo->setDisplayFormat(u"dd/MM/yyyy"_s);
        s.ultimo->setCalendarPopup(true);
        etichetta(s.ultimo, 5104 + i * 10);
        s.ultimo->setProperty("helpAlClic", true);
        m_conSuggerimento.push_back(s.ultimo);
        QDateEdit* data = s.ultimo;
        m_legami.push_back({[](ValoriDatSys&) {},
                            [data, k](ValoriDatSys& v) {
                                v.ultimoSalvataggioVisibile[k] = !data->isHidden();
                                if (!v.ultimoSalvataggioVisibile[k])
                                    return;
                                const QDate d = data->date();
                                v.UltimoSalvataggio[k] =
                                    base::ChiaveData(d.day(), d.month(), d.year());
                            }});
        const int r = 1 + i * 3;
        for (QWidget* w : {static_cast<QWidget*>(s.casella), static_cast<QWidget*>(s.cartella),
                           static_cast<QWidget*>(s.giorni)})
            w->setParent(gruppoCartelle);
        griglia->addWidget(s.casella, r, 0);
        griglia->addWidget(s.cartella, r + 1, 0);
        griglia->addWidget(s.sfoglia, r + 1, 1);
        griglia->addWidget(s.predefinita, r + 1, 2);
        griglia->addWidget(s.giorni, r + 1, 3, Qt::AlignLeft);
        auto* rigaUltimo = new QHBoxLayout;
        rigaUltimo->addWidget(s.etichettaUltimo);
        rigaUltimo->addWidget(s.ultimo);
        rigaUltimo->addStretch(1);
        griglia->addLayout(rigaUltimo, r + 2, 0, 1, 4);
    }
    griglia->setColumnStretch(0, 1);
    m_mensile = casella(u"CheckBoxCartella3Mensile"_s,
                        u"Crea 12 differenti \"Cartella 3\" riferite ai 12 mesi dell'anno"_s, 5131);
    m_mensile->setToolTip(u"Viene creata una cartella differente per ogni mese"_s);
    m_mensile->setParent(gruppoCartelle);
    griglia->addWidget(m_mensile, 10, 0, 1, 4);
    c->addWidget(gruppoCartelle);
    m_bloccati = nota(
        u"Attenzione! I salvataggi periodici sono stati bloccati. Per sbloccarli "
        u"modificare il relativo parametro."_s,
        p);
    m_bloccati->setObjectName(u"LabelSalvataggiBloccati"_s);
    m_bloccati->setStyleSheet(u"color: #c00000;"_s);
    c->addWidget(m_bloccati);

    indicizza(gruppoCartelle, gruppoCartelle->title(), 51);
    indicizza(nullptr, m_salva[0].etichettaUltimo->text(), 51);
    indicizza(m_salva[0].casella, m_salva[0].casella->text(), 51);
    indicizza(m_mensile, m_mensile->text(), 51);
}

void TFormDatSys::costruisciNumeroPrimaNota(QWidget* p, QVBoxLayout* c)
{
    auto* etichettaNumero = new QLabel(u"N. progressivo prima nota contabile"_s, p);
    m_numProgr = testo(u"EditNumProgrPN"_s, 7001);
    m_numProgr->setParent(p);
    m_numProgr->setMaximumWidth(120);
    QPushButton* aggiorna =
        base::ui::makeButton(p, u"ButtonAggiornaNumProgr"_s, u"Aggiorna il numero di prima nota"_s);
    etichetta(aggiorna, 7001);
    connect(aggiorna, &QPushButton::clicked, this, [this] { aggiornaNumeroPrimaNota(); });
    riga(c, {etichettaNumero, m_numProgr, aggiorna});
    m_modificabili.insert(m_modificabili.end(), {m_numProgr, aggiorna});
    indicizza(etichettaNumero, etichettaNumero->text(), 70);
}

void TFormDatSys::costruisciFinestre(QWidget* p, QVBoxLayout* c)
{
    m_percentuale = new QComboBox(p);
    m_percentuale->setObjectName(u"ComboBoxScala"_s);
    m_percentuale->setEditable(true);
    m_percentuale->addItems(VociScalaFinestre());
    etichetta(m_percentuale, 9204);
    QComboBox* percentuale = m_percentuale;
    m_legami.push_back(
        {[percentuale](ValoriDatSys& v) { percentuale->setEditText(v.ScalaFinestre); },
         [this, percentuale](ValoriDatSys& v) {
             v.ScalaFinestre = percentuale->currentText();
             v.scalaFinestreVisibile = !m_scala->isHidden();
         }});
    // The size list sits on the row of its box.
    auto* rigaScala = qobject_cast<QBoxLayout*>(c->itemAt(c->count() - 1)->layout());
    rigaScala->insertWidget(rigaScala->count() - 1, m_percentuale);

    auto* etichettaApertura = new QLabel(u"Apertura delle finestre"_s, p);
    m_apertura = new QComboBox(p);
    m_apertura->setObjectName(u"ComboBoxApertura"_s);
    m_apertura->addItems({u"nello schermo principale"_s, u"nella finestra principale"_s,
                          u"libera"_s, u"nel 1° e/o 2° schermo"_s,
                          u"agganciate alla principale"_s});
    etichetta(m_apertura, 9205);
    m_apertura->setProperty("helpAlClic", true);
    m_conSuggerimento.push_back(m_apertura);
    QComboBox* apertura = m_apertura;
    m_legami.push_back({[apertura](ValoriDatSys& v) {
                            apertura->setCurrentIndex(
                                base::LimitaIndice(v.AperturaFinestre, apertura->count()));
                        },
                        [apertura](ValoriDatSys& v) {
                            v.AperturaFinestre = std::max(apertura->currentIndex(), 0);
                        }});
    riga(c, {etichettaApertura, m_apertura});
    m_modificabili.insert(m_modificabili.end(), {m_percentuale, m_apertura});
    indicizza(etichettaApertura, etichettaApertura->text(), 92);
}

void TFormDatSys::costruisciColoriDefault(QWidget* p, QVBoxLayout* c)
{
    QPushButton* coloriDefault =
        base::ui::makeButton(p, u"ButtonColoriDefault"_s, u"Ripristina il colore di Default"_s);
    connect(coloriDefault, &QPushButton::clicked, this, [this] {
        impostaColore(m_coloreClienti, 0xE8FFFF);
        impostaColore(m_coloreFornitori, 0xFBEFE6);
        impostaColore(m_coloreIntest, 0xF5F1F1);
    });
    auto* rigaColori = qobject_cast<QBoxLayout*>(c->itemAt(c->count() - 1)->layout());
    rigaColori->insertWidget(rigaColori->count() - 1, coloriDefault);
}

}  // namespace shell::ui
