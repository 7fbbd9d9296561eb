// Function numbers and their display names.
#include "base/ListasFunciones.h"

// Fills the program-wide tables that give a function number its plural name, singular name and
// colour, and turns a string of role flags into readable text. Inicializar_Listas_Funciones has to
// run before a name list is indexed, because until then the lists are empty. Texto_Actividades
// takes its names from whichever list the caller passes.
QStringList Lista_Funciones;
QStringList Lista_Funciones_Singular;
std::array<uint32_t, NUM_FUNCIONES> Colores_Funciones;
QStringList Lista_Actividades_Peliculas;
QStringList Lista_Actividades_Musica;

void Inicializar_Listas_Funciones() {
    Lista_Funciones = QStringLiteral(
        "None;Books;Magazines;Movies;Music;Programs;Publishers;Book formats;Collections;Authors;"
        "Subjects;Topics;Languages;Levels;Ratings;Locations;File types;Storage types;Storage;Book groups;"
        "Magazine groups;Movie groups;Music groups;Program groups;Bindings;Contacts;Countries;Shops;Loans;"
        "Objects;Magazine types;Articles;Months;Computers;Program types;Manufacturers;License types;"
        "Video formats;Audio formats;Movie contacts;Movie genres;Movie types;Movie colors;"
        "Movie certifications;Music types;Music genres;Music contacts;Music collections;Songs;Songs")
                          .split(QLatin1Char(';'));
    // Same order as the plural list, so that one number serves both: entry 8 is "Collections"
    // there and "Collection" here. Both hold 50 entries, 0 to 49, to match NUM_FUNCIONES; a new
    // kind must go into both at the same place.
    Lista_Funciones_Singular = QStringLiteral(
        "None;Book;Magazine;Movie;Music;Program;Publisher;Book format;Collection;Author;"
        "Subject;Topic;Language;Level;Rating;Location;File type;Storage type;Storage;Book group;"
        "Magazine group;Movie group;Music group;Program group;Binding;Contact;Country;Shop;Loan;"
        "Object;Magazine type;Article;Month;Computer;Program type;Manufacturer;License type;"
        "Video format;Audio format;Movie contact;Movie genre;Movie type;Movie color;"
        "Movie certification;Music type;Music genre;Music contact;Music collection;Song;Song")
                                   .split(QLatin1Char(';'));
    // Neutral grey for every number first; only 1 to 5 are then replaced. With blue in the high
    // byte, 0x95CFFF is red FF, green CF, blue 95: a light orange.
    Colores_Funciones.fill(0xF4F4F4);
    Colores_Funciones[1] = 0xFFF5BA;
    Colores_Funciones[2] = 0xBCFFB7;
    Colores_Funciones[3] = 0xF9B9FF;
    Colores_Funciones[4] = 0xB8FFFA;
    Colores_Funciones[5] = 0x95CFFF;
    Lista_Actividades_Peliculas =
        QStringLiteral("Director;Actor;Producer;Screenwriter;Musician;Photographer;Costume;Film editor;"
                       "Art director;Special effects;Studio;Distributor")
            .split(QLatin1Char(';'));
    Lista_Actividades_Musica = QStringLiteral("Artist;Composer;Conductor;Record label").split(QLatin1Char(';'));
}

// Character i stands for entry i of Actividades: "1010" with the music roles gives "Artist,
// Conductor". The loop ends with the shorter of the two, so surplus characters are ignored.
QString Texto_Actividades(const QString& sActividad, const QStringList& Actividades) {
    QStringList nombres;
    for (int i = 0; i < sActividad.size() && i < Actividades.size(); ++i)
        if (sActividad.at(i) == QLatin1Char('1')) nombres << Actividades.at(i);
    return nombres.join(QStringLiteral(", "));
}
