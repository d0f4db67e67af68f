/*
 * Maps a window class name to the list of help topic paths its help button opens, using one fixed
 * table. The table is built on the first call and shared by all later calls, which only read it.
 */
#include "shell/argomenti_aiuto.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace shell {

QStringList ArgomentiAiuto(const QString& classe)
{
    // Keys match class names exactly, case included. Topics keep the order listed, so reordering a
    // class's entries changes which topic each of its modes opens. Paths come back exactly as
    // written, with mixed separators.
    static const QHash<QString, QStringList> tabella{
        {u"TFormpScheda"_s, {u"prima_nota\\scheda.html"_s}},
        {u"TFormpScSche"_s, {u"prima_nota\\apri_scheda.html"_s}},
        {u"TFormpScCont"_s, {u"prima_nota\\scegli_conto.html"_s}},
        {u"TFormpConti"_s, {u"prima_nota\\conti.html"_s}},
        {u"TFormpCodMov"_s, {u"prima_nota\\codici_mov.html"_s}},
        {u"TFormpModDaa"_s,
         {u"prima_nota\\modifica.html"_s, u"prima_nota\\cancella.html"_s,
          u"prima_nota\\modifica_cancella.html"_s}},
        {u"TFormRegMultipla"_s, {u"prima_nota\\registrazione_pnotam.html"_s}},
        {u"TFormPrNota"_s, {u"prima_nota\\riepilogo.html"_s}},
        {u"TFormpSalMen"_s, {u"prima_nota\\saldi_mt.html"_s}},
        {u"TFormpSalTot"_s, {u"prima_nota\\saldi_tot.html"_s}},
        {u"TFormpBilanc"_s, {u"prima_nota\\bilancio.html"_s}},
        {u"TFormpRicerc"_s, {u"prima_nota\\ricerca.html"_s}},
        {u"TFormpStat"_s, {u"prima_nota\\grafici.html"_s}},
        {u"TFormCateg"_s,
         {u"analisi\\categorie_articoli.html"_s, u"analisi\\categorie_clienti.html"_s}},
        {u"TFormTabell"_s,
         {u"anagrafica\\campo_iva.html"_s, u"anagrafica\\visualizza_tabella.html"_s}},
        {u"TFormDatiPassword"_s, {u"utilita\\controlla_accessi.html"_s}},
        {u"TFormSavPer"_s, {u"utilita\\salvataggio_dati.html"_s}},
        {u"TFormArroSc"_s, {u"utilita\\arrotondamenti.html"_s}},
        {u"TFormCalcDate"_s, {u"utilita/calcola_date.html"_s}},
        {u"TFormCalc"_s, {u"vendite\\calcolatrice.html"_s}},
        {u"TFormEmail"_s,
         {u"utilita/configura_pec.html"_s, u"utilita/configura_mail.html"_s,
          u"vendite/gestore_posta_elettronica.html"_s}},
        {u"TFormWriteDoc"_s,
         {u"magazzino\\marcatura_ce.html"_s, u"anagrafica\\lettere_documenti.html"_s}},
        {u"TFormLeggiPdp"_s, {u"utilita/parametri_modulo_schema.html"_s}},
        {u"TFormCreaSc"_s, {u"utilita\\codici_scadenze.html"_s}},
        {u"TFormF23Xml"_s, {u"vendite\\firma_digitale.html"_s, u"vendite\\invio_pec.html"_s}},
    };
    // QHash::value gives an empty QStringList for a class missing from the table.
    return tabella.value(classe);
}

}  // namespace shell
