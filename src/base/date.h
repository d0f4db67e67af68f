#pragma once

// Dates as the program stores and reads them: date keys, day-count date-times, the working date.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace base {

/// The working date and the date-reading switches of this run.
struct StatoDate {
    int AnnoLavoro = 0;
    int MeseLavoro = 0;
    int GiornoLavoro = 0;
    int ChiaveDataLavoro = 0;
    bool DataLavoroOggiOk = true;
    double DataLavoroFissa = 0;  // date-time value; used when >= 999 and DataLavoroOggiOk is false
    int VersioneFatturaPA = 1;
    bool DataGiornoPrimaOk = true;
    bool CompletaDataOk = true;
    /// When valid, the clock's date (tests fix it); otherwise the system clock is asked.
    QDate oggiFisso;
};

/// The date state of this run.
StatoDate& statoDate();

/// Date-time values are days since 30/12/1899 with the time of day as fraction.
double toDataOra(const QDate& date);
double toDataOra(const QDateTime& dateTime);
/// An invalid date-time for values outside the range Qt can hold.
QDateTime fromDataOra(double value);
/// The clock's date (statoDate().oggiFisso when set).
QDate dataOrologio();

// Keys
int ChiaveData(int giorno, int mese, int anno);
int ChiaveDataOZero(int giorno, int mese, int anno);
int ChiaveData31(int giorno, int mese, int anno);
void ChiaveInData(int chiave, int& giorno, int& mese, int& anno);
void Chiave31InData(int chiave, int& giorno, int& mese, int& anno);
int AnnoDaChiave(int chiave);
QString ChiaveDataInTesto(int giorno, int mese, int anno);
int DataOraInChiave(double dataOra);
int TestoDataInChiave(const QString& testo);
QString ChiaveInTestoData(int chiave);
QString Chiave31InTestoData(int chiave);

// Calendar and names
bool AnnoBisestile(int anno);
int GiorniMese(int mese, int anno);
int CalcolaGiornoSettimana(int giorno, int mese, int anno);
/// 1 Monday ... 7 Sunday.
int GiornoSettimana(int giorno, int mese, int anno);
QString NomeGiornoBreve(int giorno, int mese, int anno);
QString NomeGiornoBreveTesto(const QString& testo);
QString NomeGiornoTesto(const QString& testo);
QString NomeMese(int mese);
QString NomeMeseBreve(int mese);
int MesePrecedente(int mese);
int AnnoQuattroCifre(int anno);

// Reading typed dates
/// False for a text that is no date: a part that is no number, more than three numbers, letters
/// alone, a typed day, month or year out of range (year above 2899), or a day its month lacks.
/// Only an empty text stands for the working date. The parts are set as read even when false.
bool TestoInData(const QString& testo, int& giorno, int& mese, int& anno);
QString MeseInNumero(const QString& testo);
QString InserisciBarreData(const QString& testo);
QString TogliPrefissoData(const QString& testo);
/// Shows the error "Data ... errata" and keeps the text when it is not a date.
QString NormalizzaData(const QString& testo);
QString NormalizzaDataOVuota(const QString& testo);
/// A grid's date cell read as a date: what comes before the date is dropped ("Lun 05/03/2026");
/// false for a text without a digit, which TestoInData would read as the working date, and for
/// a date the calendar lacks. A blank text reads as TestoInData reads it.
bool leggiDataCella(const QString& testo, int& giorno, int& mese, int& anno);
/// A date typed into a grid's cell: blank stays blank, a date becomes "dd/mm/yyyy"; any other
/// text shows "Data "..." errata" and gives nothing, so that the cell keeps it as typed.
std::optional<QString> normalizzaDataCella(const QString& testo);
QString AnnoDaTestoData(const QString& testo);
QString AnnoCortoDaTestoData(const QString& testo);
QString DataInAAMMGG(const QString& testo);
QString TestoDataInAAAAMMGG(const QString& testo);
/// Warns (does not refuse) when the date lies before 1 January 1980.
void ControllaData1980(double dataOra);

// Writing
QString DataInTesto(int giorno, int mese, int anno);
QString AnnoInTesto(int anno);
QString DataOraInTesto(double dataOra);
QString OraInTesto(double dataOra);
QString DataInAAAAMMGG(int giorno, int mese, int anno);
QString DataInGGMMAAAA(int giorno, int mese, int anno);
QString DataAnnoCorto(const QString& testo, bool accorcia);
/// 1 January 2001 when the date does not exist.
double DataInDataOra(int giorno, int mese, int anno);
int AnnoDataOra(double dataOra);
int AnnoCorrente();
QString CodiceData(int giorno, int mese, int anno);
QString CodiceDataOggi();

// Arithmetic, in place
void GiornoSuccessivo(int& giorno, int& mese, int& anno);
void GiornoPrecedente(int& giorno, int& mese, int& anno);
void SpostaGiorni(int& giorno, int& mese, int& anno, int n);
void SpostaMese(int& giorno, int& mese, int& anno, int n);
int GiorniTraDate(int giorno1, int mese1, int anno1, int giorno2, int mese2, int anno2);
int GiorniTraChiavi(int chiave1, int chiave2);
void DataLavoroPiuGiorni(int& giorno, int& mese, int& anno, int n);

// Working date
void ImpostaDataLavoro();
double DataLavoro();
QString CodicePeriodoTesto();
void RilevaOrdineData();

}  // namespace base
