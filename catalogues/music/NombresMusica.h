// The names typed into the music records' free-text fields (styles, nationality, artists,
// composers, conductors, record labels) added to their reference tables after a save: the music
// styles (BdGrupos kind 45), the countries (BdPaises) and the music contacts (BdAgendaMusica),
// where a contact already there gains the activity the field stands for. The album editor, the
// music collection editor and the songs' import all add names through Anadir_Nombres.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TFormModuloDatos;
class tCursorEspera;
enum class tMotor;

// The names of a comma-separated text: each piece trimmed, empty ones skipped, a trailing
// comment in parentheses dropped ("Ann (guest)" gives "Ann").
QStringList Nombres_Texto(const QString& Texto);

// Adds every name of Texto to the reference table of Funcion: 45 music styles, 26 countries,
// 46 music contacts with the activity bit 2^Actividad (0 artist, 1 composer, 2 conductor,
// 3 record label). A name already there (compared without regard to case or accented capitals)
// is never inserted again: a contact gains the bit it lacks, a style or country is left alone.
// Each name is looked up before it is inserted, so no failed INSERT aborts a transaction the
// caller may hold; a row another user added meanwhile is taken as found. Nothing reaches the
// user: a name that cannot be written is logged and the next one taken.
void Anadir_Nombres(TFormModuloDatos& Modulo, const QString& Texto, quint8 Funcion, int Actividad);

// Of Textos (each as Anadir_Nombres takes it), those Anadir_Nombres would write something for in
// the table of Funcion (45 styles, 46 contacts): a text with a name not there yet or, for a
// contact, one without the activity bit. The names are looked up a hundred to a statement,
// where Anadir_Nombres looks each up on its own (a round trip per name to a server). On any
// other Funcion, or when the look-up fails, every text is given.
QStringList Textos_Con_Nombres_Nuevos(TFormModuloDatos& Modulo, const QStringList& Textos, quint8 Funcion, int Actividad);

// The statement that looks a name up in the table of Funcion (45, 26, 46) on the engine Motor,
// the name its one bound value; it answers Id and Actividad (0 outside the contacts). It compares
// as the table's name index does, and is written so that the index serves it.
QString Sql_Buscar_Nombre_Musica(quint8 Funcion, tMotor Motor);

// The calling order of a run of Anadir_Nombres: the SQL-wait cursor pushed and the live twin
// of the music contacts opened on the whole table; both undone when it ends, also after an
// exception.
class tAdicionNombresMusica {
   public:
    explicit tAdicionNombresMusica(TFormModuloDatos& Modulo);
    ~tAdicionNombresMusica();
    tAdicionNombresMusica(const tAdicionNombresMusica&) = delete;
    tAdicionNombresMusica& operator=(const tAdicionNombresMusica&) = delete;
    void Anadir(const QString& Texto, quint8 Funcion, int Actividad = 0);

   private:
    TFormModuloDatos& m_modulo;
    std::unique_ptr<tCursorEspera> m_cursor;
};
