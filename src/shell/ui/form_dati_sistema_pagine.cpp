// The eleven pages of "Dati di Sistema", each control bound to its working value.

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/multiutente.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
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

#include <algorithm>
#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

template <class T>
std::function<T&(ValoriDatSys&)> campo(T ValoriDatSys::*membro)
{
    return [membro](ValoriDatSys& v) -> T& { return v.*membro; };
}

QLabel* nota(const QString& testo, QWidget* genitore)
{
    auto* l = new QLabel(testo, genitore);
    l->setWordWrap(true);
    return l;
}

QHBoxLayout* riga(QVBoxLayout* colonna)
{
    auto* r = new QHBoxLayout;
    colonna->addLayout(r);
    return r;
}

}  // namespace

// Pages

void TFormDatSys::costruisciPagina30()
{
    QVBoxLayout* c = nullptr;
    QWidget* p = nuovaPagina(30, c);
    GruppoRadio* separatore = gruppo(u"RadioGroupSeparatore"_s, u"Separatore delle migliaia"_s,
                                     {u"punto"_s, u"spazio"_s, u"niente"_s}, 3001,
                                     campo(&ValoriDatSys::SeparatoreMigliaia));
    c->addWidget(separatore);
    QCheckBox* tronca =
        casella(u"CheckBoxTronca"_s, u"Troncare la parte non visualizzata dei decimali"_s, 3002,
                campo(&ValoriDatSys::TroncaDecimaliOk));
    QCheckBox* riporta =
        casella(u"CheckBoxRiportaArrot"_s,
                u"Riportare eventuale arrotondamento di un centesimo nell'imposta"_s, 3003,
                campo(&ValoriDatSys::RiportaArrotImpostaOk));
    for (QCheckBox* b : {tronca, riporta}) {
        b->setParent(p);
        c->addWidget(b);
        m_modificabili.push_back(b);
    }
    c->addStretch(1);
    indicizzaGruppo(separatore, 30);
    indicizza(riporta, riporta->text(), 30);
    indicizza(tronca, tronca->text(), 30);
}

void TFormDatSys::costruisciPagina31()
{
    QVBoxLayout* c = nullptr;
    QWidget* p = nuovaPagina(31, c);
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
        auto* l = new QLabel(d.etichetta, p);
        auto* e = new QLineEdit(p);
        e->setObjectName(u"EditArr"_s + d.nome);
        e->setReadOnly(true);
        e->setMinimumWidth(260);
        QPushButton* b = base::ui::makeButton(p, u"ButtonArr"_s + d.nome, u"..."_s);
        b->setToolTip(u"Consente la modifica del tipo di arrotondamento"_s);
        etichetta(e, 3100 + r);
        etichetta(b, 3100 + r);
        griglia->addWidget(l, r, 0);
        griglia->addWidget(e, r, 1);
        griglia->addWidget(b, r, 2);
        m_codici.push_back({d.etichetta.trimmed(), d.campo, e});
        const std::size_t i = m_codici.size() - 1;
        connect(b, &QPushButton::clicked, this, [this, i] { scegliCodice(m_codici[i]); });
        e->setProperty("indiceCodice", int(i));
        ++r;
    }
    griglia->setColumnStretch(1, 1);
    c->addStretch(1);
    indicizza(nullptr, u"Arrotondamento, cifre decimali, precisione"_s, 31);
}

void TFormDatSys::costruisciPagina40()
{
    QVBoxLayout* c = nullptr;
    QWidget* p = nuovaPagina(40, c);
    auto* griglia = new QGridLayout;
    c->addLayout(griglia);
    m_nome = testo(u"EditNomePostazione"_s, 4001, campo(&ValoriDatSys::NomePostazione));
    m_nome->setPlaceholderText(u"Inserire il Nome utente"_s);
    m_nome->setParent(p);
    auto* etichettaCodice = new QLabel(u"Codice identificativo utente"_s, p);
    m_codicePostazione =
        numero(u"SpinEditPostazione"_s, 1, std::max(1, base::statoMultiutente().MaxUtenti), 4002,
               campo(&ValoriDatSys::NumPostazione));
    m_codicePostazione->setParent(p);
    griglia->addWidget(new QLabel(u"Nome"_s, p), 0, 0);
    griglia->addWidget(m_nome, 0, 1);
    griglia->addWidget(etichettaCodice, 1, 0);
    griglia->addWidget(m_codicePostazione, 1, 1, Qt::AlignLeft);
    griglia->setColumnStretch(1, 1);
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
    c->addStretch(1);
    indicizza(etichettaCodice, etichettaCodice->text(), 40);
    indicizza(m_interoPercorso, m_interoPercorso->text(), 40);
}

void TFormDatSys::costruisciPagina41()
{
    QVBoxLayout* c = nullptr;
    QWidget* p = nuovaPagina(41, c);
    auto* griglia = new QGridLayout;
    c->addLayout(griglia);
    m_etichettaServer = new QLabel(u"Cartella Server"_s, p);
    auto* etichettaPN = new QLabel(u"Cartella prima nota"_s, p);
    auto* etichettaScambio = new QLabel(u"Cartella di scambio"_s, p);
    m_server = testo(u"EditCartellaServer"_s, 4101, campo(&ValoriDatSys::CartellaServer));
    m_primaNota = testo(u"EditCartellaPrimaNota"_s, 4102, campo(&ValoriDatSys::CartellaPrimaNota));
    m_scambio = testo(u"EditCartellaScambio"_s, 4103, campo(&ValoriDatSys::CartellaScambio));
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
        ++r;
    }
    griglia->setColumnStretch(0, 1);

    auto* pulsanti = new QGridLayout;
    c->addLayout(pulsanti);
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
    pulsanti->addWidget(difServer, 0, 0);
    pulsanti->addWidget(difPN, 1, 0);
    pulsanti->addWidget(difScambio, 2, 0);
    pulsanti->addWidget(m_pulsanteDefault, 3, 0);
    pulsanti->setColumnStretch(1, 1);
    connect(difServer, &QPushButton::clicked, this, [this] { m_server->setText(u".Archivi"_s); });
    connect(difPN, &QPushButton::clicked, this, [this] { m_primaNota->setText(m_server->text()); });
    connect(difScambio, &QPushButton::clicked, this, [this] { cartellaScambioDaServer(); });
    connect(m_pulsanteDefault, &QPushButton::clicked, this, [this] {
        m_primaNota->setText(m_server->text());
        cartellaScambioDaServer();
    });

    m_cartelleDefault =
        casella(u"CheckBoxCartelleDefault"_s, u"Imposta di default le altre cartelle"_s, 4104,
                campo(&ValoriDatSys::cartelleDefault));
    m_cartelleDefault->setParent(p);
    collegaAggiorna(m_cartelleDefault);
    c->addWidget(m_cartelleDefault);

    const base::Cartelle& cart = base::cartelle();
    m_origine = nota(u"Origine  :   "_s + cart.CartellaDati, p);
    m_programma = nota(u"Programma:   "_s + cart.CartellaProgramma, p);
    m_programma->setVisible(cart.CartellaDati != cart.CartellaProgramma);
    c->addWidget(m_origine);
    c->addWidget(m_programma);
    c->addStretch(1);
    for (QLabel* l : {m_etichettaServer, etichettaPN, etichettaScambio})
        indicizza(l, l == m_etichettaServer ? u"Cartella Server"_s : l->text(), 41);
    indicizza(m_origine, u"Origine"_s, 41);
    indicizza(m_programma, u"Programma"_s, 41);
}

void TFormDatSys::costruisciPagina50()
{
    QVBoxLayout* c = nullptr;
    QWidget* p = nuovaPagina(50, c);
    m_salvataggio = casella(u"CheckBoxSalvataggio"_s, u"Effettuare il salvataggio dei dati"_s, 5001,
                            campo(&ValoriDatSys::SalvataggioOk));
    m_salvataggio->setParent(p);
    collegaAggiorna(m_salvataggio);
    c->addWidget(m_salvataggio);

    auto* salvare = new QGroupBox(u" Salvare "_s, p);
    salvare->setObjectName(u"GroupBoxSalvare"_s);
    m_gruppoSalvare = salvare;
    auto* colSalvare = new QVBoxLayout(salvare);
    QCheckBox* avvio = casella(u"CheckBoxSalvaAvvio"_s, u"All'avvio del programma"_s, 5002,
                               campo(&ValoriDatSys::SalvaAvvioOk));
    QCheckBox* uscita = casella(u"CheckBoxSalvaUscita"_s, u"All'uscita del programma"_s, 5003,
                                campo(&ValoriDatSys::SalvaUscitaOk));
    m_ogniGiorno = casella(u"CheckBoxSalvaGiorno"_s, u"Ogni giorno"_s, 5004,
                           campo(&ValoriDatSys::SalvaGiornoOk));
    collegaAggiorna(m_ogniGiorno);
    for (QCheckBox* b : {avvio, uscita}) {
        b->setParent(salvare);
        colSalvare->addWidget(b);
    }
    auto* giorno = new QHBoxLayout;
    colSalvare->addLayout(giorno);
    m_ogniGiorno->setParent(salvare);
    giorno->addWidget(m_ogniGiorno);
    auto* oraMinuti = new QWidget(salvare);
    m_oraMinuti = oraMinuti;
    auto* rigaOra = new QHBoxLayout(oraMinuti);
    rigaOra->setContentsMargins(0, 0, 0, 0);
    QSpinBox* ora = numero(u"SpinEditOra"_s, 0, 23, 5005, campo(&ValoriDatSys::OraSalvataggio));
    QSpinBox* minuti =
        numero(u"SpinEditMinuti"_s, 0, 59, 5005, campo(&ValoriDatSys::MinutiSalvataggio));
    ora->setParent(oraMinuti);
    minuti->setParent(oraMinuti);
    rigaOra->addWidget(new QLabel(u"alle: ore"_s, oraMinuti));
    rigaOra->addWidget(ora);
    rigaOra->addWidget(new QLabel(u"minuti"_s, oraMinuti));
    rigaOra->addWidget(minuti);
    giorno->addWidget(oraMinuti);
    giorno->addStretch(1);
    c->addWidget(salvare);

    m_soloModificati = casella(u"CheckBoxSoloModificati"_s,
                               u"Ottimizzare il salvataggio salvando solo i dati modificati"_s,
                               5006, campo(&ValoriDatSys::SoloModificatiOk));
    m_conferma = casella(u"CheckBoxConfermaSalvataggio"_s,
                         u"Chiedere conferma prima di effettuare il salvataggio"_s, 5007,
                         campo(&ValoriDatSys::ConfermaSalvataggioOk));
    for (QCheckBox* b : {m_soloModificati, m_conferma}) {
        b->setParent(p);
        c->addWidget(b);
    }
    GruppoRadio* accessori = gruppo(u"RadioGroupFileAccessori"_s, u" Salvare i file accessori "_s,
                                    {u"Si"_s, u"No"_s, u"solo sulla Cartella1"_s}, 5008,
                                    campo(&ValoriDatSys::SalvaFileAccessori));
    accessori->setParent(p);
    accessori->setColonne(3);
    m_accessori = accessori;
    c->addWidget(accessori);
    c->addStretch(1);

    indicizza(nullptr, TitoloPaginaCodice(50), 50);
    indicizza(m_salvataggio, m_salvataggio->text(), 50);
    indicizza(salvare, salvare->title(), 50);
    for (QCheckBox* b : {avvio, uscita, m_ogniGiorno})
        indicizza(b, b->text(), 50);
    indicizza(m_conferma, m_conferma->text(), 50);
    indicizza(m_soloModificati, m_soloModificati->text(), 50);
    indicizzaGruppo(accessori, 50);
}

void TFormDatSys::costruisciPagina51()
{
    QVBoxLayout* c = nullptr;
    QWidget* p = nuovaPagina(51, c);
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
        s.casella = casella(u"CheckBoxCartella"_s + n, u"Cartella "_s + n, 5101 + i * 10,
                            [k](ValoriDatSys& v) -> bool& { return v.SalvaCartellaOk[k]; });
        s.casella->setParent(gruppoCartelle);
        collegaAggiorna(s.casella);
        s.cartella = testo(u"EditCartellaSalvataggio"_s + n, 5102 + i * 10,
                           [k](ValoriDatSys& v) -> QString& { return v.CartellaSalvataggio[k]; });
        s.cartella->setParent(gruppoCartelle);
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
        s.giorni = numero(u"SpinEditGiorni"_s + n, 1, 999, 5103 + i * 10,
                          [k](ValoriDatSys& v) -> int& { return v.GiorniSalvataggio[k]; });
        s.giorni->setParent(gruppoCartelle);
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
                        u"Crea 12 differenti \"Cartella 3\" riferite ai 12 mesi dell'anno"_s, 5131,
                        campo(&ValoriDatSys::Cartella3Mensile));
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
    c->addStretch(1);

    indicizza(gruppoCartelle, gruppoCartelle->title(), 51);
    indicizza(nullptr, m_salva[0].etichettaUltimo->text(), 51);
    indicizza(m_salva[0].casella, m_salva[0].casella->text(), 51);
    indicizza(m_mensile, m_mensile->text(), 51);
}

void TFormDatSys::costruisciPagina60()
{
    QVBoxLayout* c = nullptr;
    QWidget* p = nuovaPagina(60, c);
    auto* utente = new QGroupBox(u" Dati Utente "_s, p);
    auto* griglia = new QGridLayout(utente);
    for (int i = 0; i < 8; ++i) {
        const std::size_t k = std::size_t(i);
        QLineEdit* e = testo(u"EditRiga"_s + QString::number(i + 1), 6001,
                             [k](ValoriDatSys& v) -> QString& { return v.IntestazioneStudio[k]; });
        e->setParent(utente);
        griglia->addWidget(new QLabel(u"Riga "_s + QString::number(i + 1) + u"°"_s, utente), i, 0);
        griglia->addWidget(e, i, 1);
    }
    griglia->setColumnStretch(1, 1);
    c->addWidget(utente);
    auto* personalizza = new QGroupBox(u" Dati per personalizzare ... "_s, p);
    auto* grigliaFirme = new QGridLayout(personalizza);
    QString ValoriDatSys::*firme[] = {&ValoriDatSys::Firma1, &ValoriDatSys::Firma2,
                                      &ValoriDatSys::Firma3};
    for (int i = 0; i < 3; ++i) {
        QLineEdit* e = testo(u"EditFirma"_s + QString::number(i + 1), 6002, campo(firme[i]));
        e->setParent(personalizza);
        grigliaFirme->addWidget(new QLabel(u"Firma "_s + QString::number(i + 1), personalizza), i,
                                0);
        grigliaFirme->addWidget(e, i, 1);
    }
    grigliaFirme->setColumnStretch(1, 1);
    c->addWidget(personalizza);
    c->addStretch(1);
    indicizza(utente, utente->title(), 60);
    indicizza(personalizza, personalizza->title(), 60);
    indicizza(nullptr, u"Firma 1"_s, 60);
}

void TFormDatSys::costruisciPagina70()
{
    QVBoxLayout* c = nullptr;
    QWidget* p = nuovaPagina(70, c);
    auto* etichettaNumero = new QLabel(u"N. progressivo prima nota contabile"_s, p);
    m_numProgr = testo(u"EditNumProgrPN"_s, 7001, campo(&ValoriDatSys::NumProgrPN));
    m_numProgr->setParent(p);
    m_numProgr->setMaximumWidth(120);
    QPushButton* aggiorna =
        base::ui::makeButton(p, u"ButtonAggiornaNumProgr"_s, u"Aggiorna il numero di prima nota"_s);
    etichetta(aggiorna, 7001);
    connect(aggiorna, &QPushButton::clicked, this, [this] { aggiornaNumeroPrimaNota(); });
    QHBoxLayout* r = riga(c);
    r->addWidget(etichettaNumero);
    r->addWidget(m_numProgr);
    r->addWidget(aggiorna);
    r->addStretch(1);
    GruppoRadio* codici = gruppo(u"RadioGroupCodiciMov"_s, u" Gestire i Codici Movimenti ... "_s,
                                 {u"in forma Tabellare"_s, u"ad Albero"_s, u"in entrambi i modi"_s},
                                 7002, campo(&ValoriDatSys::GestioneCodiciMov));
    codici->setParent(p);
    c->addWidget(codici);
    QCheckBox* progressivo =
        casella(u"CheckBoxVisProgressivo"_s, u"Visualizzare il progressivo a fine registrazione"_s,
                7003, campo(&ValoriDatSys::VisProgressivoOk));
    progressivo->setParent(p);
    c->addWidget(progressivo);
    m_modificabili.insert(m_modificabili.end(), {m_numProgr, aggiorna, codici, progressivo});

    auto* rapidi = new QGroupBox(u"Scritta sui \"Tasti Rapidi\""_s, p);
    auto* colRapidi = new QGridLayout(rapidi);
    QLineEdit* r1 = testo(u"EditContoRapido1"_s, 7004, campo(&ValoriDatSys::ScrittaContoRapido1));
    QLineEdit* r2 = testo(u"EditContoRapido2"_s, 7004, campo(&ValoriDatSys::ScrittaContoRapido2));
    r1->setParent(rapidi);
    r2->setParent(rapidi);
    QCheckBox* apri = casella(u"CheckBoxApriScheda"_s, u"Aprire anche la scheda"_s, 7005,
                              campo(&ValoriDatSys::ApriSchedaRapidaOk));
    apri->setParent(rapidi);
    colRapidi->addWidget(r1, 0, 0);
    colRapidi->addWidget(r2, 0, 1);
    colRapidi->addWidget(apri, 1, 0, 1, 2);
    c->addWidget(rapidi);
    c->addStretch(1);
    indicizza(etichettaNumero, etichettaNumero->text(), 70);
    indicizza(progressivo, progressivo->text(), 70);
    indicizza(apri, apri->text(), 70);
    indicizza(rapidi, rapidi->title(), 70);
    indicizzaGruppo(codici, 70);
}

void TFormDatSys::costruisciPagina80()
{
    QVBoxLayout* c = nullptr;
    QWidget* p = nuovaPagina(80, c);
    GruppoRadio* conv = gruppo(
        u"RadioGroupConvDescrizioni"_s, u" Convertire le descrizioni di alcune registrazioni "_s,
        {u"convertire tutti i caratteri in maiuscolo"_s, u"nessuna conversione"_s,
         u"convertire solo il primo carattere in maiuscolo"_s},
        8001, campo(&ValoriDatSys::ConvDescrizioni));
    GruppoRadio* pdf = gruppo(u"RadioGroupDopoPdf"_s, u"Dopo la creazione dei Pdf ..."_s,
                              {u"chiedi se visualizzarli"_s, u"visualizzali direttamente"_s,
                               u"avvisa solo che è stato creato"_s, u"non fare niente"_s},
                              8002, campo(&ValoriDatSys::DopoCreazionePdf));
    for (GruppoRadio* g : {conv, pdf}) {
        g->setParent(p);
        c->addWidget(g);
        indicizzaGruppo(g, 80);
    }
    c->addStretch(1);
}

void TFormDatSys::costruisciPagina90()
{
    QVBoxLayout* c = nullptr;
    QWidget* p = nuovaPagina(90, c);
    QCheckBox* data = casella(u"CheckBoxStampaData"_s, u"Stampare la data odiena nelle stampe"_s,
                              9001, campo(&ValoriDatSys::StampaDataOk));
    m_riservatiOk =
        casella(u"CheckBoxComandiRiservati"_s, u"Attiva tutti i comandi riservati del programma"_s,
                9002, campo(&ValoriDatSys::ComandiRiservatiOk));
    collegaAggiorna(m_riservatiOk);
    for (QCheckBox* b : {data, m_riservatiOk}) {
        b->setParent(p);
        c->addWidget(b);
    }
    auto* griglia = new QGridLayout;
    c->addLayout(griglia);
    auto* etichettaPrefisso = new QLabel(u"Prefisso PDF / Export"_s, p);
    QLineEdit* prefisso = testo(u"EditPrefissoPdf"_s, 9003, campo(&ValoriDatSys::PrefissoPdf));
    prefisso->setParent(p);
    auto* etichettaScala = new QLabel(u"Fattore di scala per i PDF"_s, p);
    QLineEdit* scala = testo(u"EditFattoreScalaPdf"_s, 9004, campo(&ValoriDatSys::FattoreScalaPdf));
    scala->setParent(p);
    scala->setMaximumWidth(120);
    griglia->addWidget(etichettaPrefisso, 0, 0);
    griglia->addWidget(prefisso, 0, 1);
    griglia->addWidget(etichettaScala, 1, 0);
    griglia->addWidget(scala, 1, 1, Qt::AlignLeft);
    griglia->setColumnStretch(1, 1);
    QCheckBox* conversione =
        casella(u"CheckBoxConversione"_s, u"Vis. comandi di conversione monetarea"_s, 9005,
                campo(&ValoriDatSys::ComandiConversioneOk));
    QCheckBox* spazi = casella(u"CheckBoxPdfSenzaSpazi"_s, u"Nome file PDF senza spazi"_s, 9006,
                               campo(&ValoriDatSys::PdfSenzaSpaziOk));
    m_annoDueCifre = casella(u"CheckBoxAnnoDueCifre"_s, u"Anno a due cifre (Es. 04/10/08)"_s, 9007,
                             campo(&ValoriDatSys::AnnoDueCifreOk));
    QCheckBox* selezione =
        casella(u"CheckBoxSelCartellePrec"_s, u"Utilizza seleziona cartelle precedente"_s, 9008,
                campo(&ValoriDatSys::SelCartellePrecOk));
    for (QCheckBox* b : {conversione, spazi, m_annoDueCifre, selezione}) {
        b->setParent(p);
        c->addWidget(b);
    }
    m_riservati.insert(m_riservati.end(), {etichettaScala, scala, conversione});
    c->addStretch(1);
    indicizza(data, data->text(), 90);
    indicizza(m_riservatiOk, m_riservatiOk->text(), 90);
    indicizza(etichettaPrefisso, etichettaPrefisso->text(), 90);
    indicizza(etichettaScala, etichettaScala->text(), 90);
    indicizza(conversione, conversione->text(), 90);
    indicizza(spazi, spazi->text(), 90);
    indicizza(m_annoDueCifre, m_annoDueCifre->text(), 90);
    indicizza(selezione, selezione->text(), 90);
}

void TFormDatSys::costruisciPagina92()
{
    QVBoxLayout* c = nullptr;
    QWidget* p = nuovaPagina(92, c);
    QCheckBox* chiusura =
        casella(u"CheckBoxConfermaChiusura"_s,
                u"Chiedere conferma quando si chiude la finestra principale del programma"_s, 9201,
                campo(&ValoriDatSys::ConfermaChiusuraOk));
    QCheckBox* touch =
        casella(u"CheckBoxTouchScreen"_s, u"Programma visualizzato su monitor touch-screen"_s, 9202,
                campo(&ValoriDatSys::TouchScreenOk));
    for (QCheckBox* b : {chiusura, touch}) {
        b->setParent(p);
        c->addWidget(b);
    }
    QHBoxLayout* rigaColori = riga(c);
    m_coloriFinestre =
        casella(u"CheckBoxColoriFinestre"_s, u"Personalizza il colore delle Finestre"_s, 9203,
                campo(&ValoriDatSys::ColoriFinestreOk));
    m_coloriFinestre->setParent(p);
    collegaAggiorna(m_coloriFinestre);
    rigaColori->addWidget(m_coloriFinestre);
    auto* chiaroL = new QLabel(u"chiaro"_s, p);
    QPushButton* chiaro =
        pannelloColore(u"PanelColoreChiaro"_s, 9203, campo(&ValoriDatSys::ColoreChiaro));
    auto* scuroL = new QLabel(u"scuro"_s, p);
    QPushButton* scuro =
        pannelloColore(u"PanelColoreScuro"_s, 9203, campo(&ValoriDatSys::ColoreScuro));
    for (QWidget* w : std::initializer_list<QWidget*>{chiaroL, chiaro, scuroL, scuro}) {
        w->setParent(p);
        rigaColori->addWidget(w);
        m_coloriFinestreControlli.push_back(w);
    }
    rigaColori->addStretch(1);

    QHBoxLayout* rigaScala = riga(c);
    m_scala = casella(u"CheckBoxScalaFinestre"_s, u"Modifica la dimensione delle finestre"_s, 9204,
                      campo(&ValoriDatSys::ScalaFinestreOk));
    m_scala->setParent(p);
    collegaAggiorna(m_scala);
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
    rigaScala->addWidget(m_scala);
    rigaScala->addWidget(m_percentuale);
    rigaScala->addStretch(1);

    auto* griglia = new QGridLayout;
    c->addLayout(griglia);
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
    auto* etichettaCarattere = new QLabel(u"Aumentare il carattere nelle tabelle di punti"_s, p);
    QSpinBox* carattere =
        numero(u"SpinEditCarattereTabelle"_s, 0, 10, 9206, campo(&ValoriDatSys::CarattereTabelle));
    auto* etichettaAltezza = new QLabel(u"Altezza righe tabelle (15-30)"_s, p);
    QSpinBox* altezza =
        numero(u"SpinEditAltezzaRighe"_s, 0, 50, 9207, campo(&ValoriDatSys::AltezzaRigheTab));
    auto* etichettaMargini = new QLabel(u"Margini testo nelle celle:"_s, p);
    QSpinBox* sx = numero(u"SpinEditMargineSx"_s, 0, 20, 9208, campo(&ValoriDatSys::MargineSxTab));
    QSpinBox* dx = numero(u"SpinEditMargineDx"_s, 0, 20, 9208, campo(&ValoriDatSys::MargineDxTab));
    auto* margini = new QHBoxLayout;
    margini->addWidget(new QLabel(u"sx"_s, p));
    margini->addWidget(sx);
    margini->addWidget(new QLabel(u"dx"_s, p));
    margini->addWidget(dx);
    margini->addStretch(1);
    auto* etichettaColori = new QLabel(u"Colore tabelle"_s, p);
    m_coloreClienti =
        pannelloColore(u"PanelColoreClienti"_s, 9209, campo(&ValoriDatSys::ColoreClienti));
    m_coloreFornitori =
        pannelloColore(u"PanelColoreFornitori"_s, 9209, campo(&ValoriDatSys::ColoreFornitori));
    m_coloreIntest = pannelloColore(u"PanelColoreIntestTabelle"_s, 9209,
                                    campo(&ValoriDatSys::ColoreIntestTabelle));
    QPushButton* coloriDefault =
        base::ui::makeButton(p, u"ButtonColoriDefault"_s, u"Ripristina il colore di Default"_s);
    connect(coloriDefault, &QPushButton::clicked, this, [this] {
        impostaColore(m_coloreClienti, 0xE8FFFF);
        impostaColore(m_coloreFornitori, 0xFBEFE6);
        impostaColore(m_coloreIntest, 0xF5F1F1);
    });
    auto* colori = new QHBoxLayout;
    for (QPushButton* b : {m_coloreClienti, m_coloreFornitori, m_coloreIntest, coloriDefault}) {
        b->setParent(p);
        colori->addWidget(b);
    }
    colori->addStretch(1);
    auto* etichettaStampa = new QLabel(u"Dimensioni carattere di stampa"_s, p);
    QSpinBox* stampa =
        numero(u"SpinEditCarattereStampa"_s, 5, 20, 9210, campo(&ValoriDatSys::CarattereStampa));
    for (QSpinBox* s : {carattere, altezza, sx, dx, stampa})
        s->setParent(p);
    griglia->addWidget(etichettaApertura, 0, 0);
    griglia->addWidget(m_apertura, 0, 1, Qt::AlignLeft);
    griglia->addWidget(etichettaCarattere, 1, 0);
    griglia->addWidget(carattere, 1, 1, Qt::AlignLeft);
    griglia->addWidget(etichettaAltezza, 2, 0);
    griglia->addWidget(altezza, 2, 1, Qt::AlignLeft);
    griglia->addWidget(etichettaMargini, 3, 0);
    griglia->addLayout(margini, 3, 1);
    griglia->addWidget(etichettaColori, 4, 0);
    griglia->addLayout(colori, 4, 1);
    griglia->addWidget(etichettaStampa, 5, 0);
    griglia->addWidget(stampa, 5, 1, Qt::AlignLeft);
    griglia->setColumnStretch(1, 1);

    QCheckBox* evidenzia =
        casella(u"CheckBoxEvidenziaRiga"_s, u"Evidenziare la riga attiva nelle tabelle"_s, 9211,
                campo(&ValoriDatSys::EvidenziaRigaOk));
    QCheckBox* neretto =
        casella(u"CheckBoxIntestNeretto"_s, u"Prima riga e colonna delle tabelle in Neretto"_s,
                9212, campo(&ValoriDatSys::IntestNerettoOk));
    for (QCheckBox* b : {evidenzia, neretto}) {
        b->setParent(p);
        c->addWidget(b);
    }
    c->addStretch(1);
    m_modificabili.insert(m_modificabili.end(),
                          {touch, m_coloriFinestre, m_scala, m_percentuale, m_apertura});

    for (QCheckBox* b : {chiusura, touch, m_coloriFinestre, m_scala})
        indicizza(b, b->text(), 92);
    for (QLabel* l : {etichettaApertura, etichettaCarattere, etichettaAltezza, etichettaMargini,
                      etichettaColori, etichettaStampa})
        indicizza(l, l->text(), 92);
    indicizza(evidenzia, evidenzia->text(), 92);
    indicizza(neretto, neretto->text(), 92);
}

}  // namespace shell::ui
