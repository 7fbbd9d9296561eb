// The read-only list of an album's songs.
#include "catalogues/music/ListaCancionesAlbum.h"

#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Conexion.h"
#include "platform/db/Fila.h"

#include <QHeaderView>
#include <QTime>

// Fills a five-column, read-only table with the songs of one album. The constructor fixes the
// columns that the cell loop of Mostrar_Album counts on, and Mostrar_Album queries the songs by
// album key, reuses the cells already there and returns the number of rows. The key last shown is
// kept, so a reload of the same album need not lose the chosen row.
tListaCancionesAlbum::tListaCancionesAlbum(QWidget* Padre) : QTableWidget(0, 5, Padre) {
    setObjectName(QStringLiteral("gvCancionesAlbum"));
    setHorizontalHeaderLabels({QStringLiteral("Track"), QStringLiteral("Title"), QStringLiteral("Artist"),
                               QStringLiteral("Composer"), QStringLiteral("Length")});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    setColumnWidth(0, 50);
    setColumnWidth(2, 160);
    setColumnWidth(3, 160);
    setColumnWidth(4, 60);
}

// The key is stored even when nothing can be read: with key 0, no data module or no database the
// list is emptied and 0 is returned.
int tListaCancionesAlbum::Mostrar_Album(TFormModuloDatos* M, qint64 Album) {
    const bool otro = Album != m_album;
    m_album = Album;
    std::vector<tFila> filas;
    if (M && M->DbBds && Album != 0)
        filas = M->DbBds->Conexion().Consultar(
            QStringLiteral("select Pista, sTitulo, sInterprete, sCompositor, Duracion from BdMusicaCanciones "
                           "where pAlbum = ? order by Pista, sTitulo"),
            {Album});
    // Stepping through the albums shows one list after another: the rows already there take the
    // new texts, and the list is drawn once, when it is filled.
    setUpdatesEnabled(false);
    // Another album's list starts with no song chosen.
    if (otro) setCurrentItem(nullptr);
    // Shrinking deletes the surplus cells; added rows have none yet, so item() gives null for them
    // below.
    setRowCount(int(filas.size()));
    int r = 0;
    for (const tFila& f : filas) {
        QString duracion;
        const QVariant d = f[4];
        QTime t = d.toTime();
        // The length may come as a time, a date with time or text, tried in that order. Text such
        // as "00:03:45.000" is cut to "00:03:45" and shown as "3:45"; "01:02:03" shows as
        // "1:02:03".
        if (!t.isValid() && d.toDateTime().isValid()) t = d.toDateTime().time();
        if (!t.isValid() && !d.toString().isEmpty()) t = QTime::fromString(d.toString().left(8), QStringLiteral("HH:mm:ss"));
        if (t.isValid()) duracion = t.hour() > 0 ? t.toString(QStringLiteral("H:mm:ss")) : t.toString(QStringLiteral("m:ss"));
        const QString textos[] = {f[0].isNull() ? QString() : f[0].toString(), f[1].toString(), f[2].toString(),
                                  f[3].toString(), duracion};
        for (int c = 0; c < 5; ++c) {
            if (QTableWidgetItem* hay = item(r, c)) {
                if (hay->text() != textos[c]) hay->setText(textos[c]);
                continue;
            }
            auto* nuevo = new QTableWidgetItem(textos[c]);
            if (c == 0 || c == 4) nuevo->setTextAlignment(Qt::AlignCenter);
            setItem(r, c, nuevo);
        }
        ++r;
    }
    setUpdatesEnabled(true);
    return r;
}
