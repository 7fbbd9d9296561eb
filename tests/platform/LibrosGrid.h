// The books file of the grid suites: a SQLite database in a temporary folder with eight
// hand-made books (every kind of value, nulls, accents), or with many generated ones.
#pragma once
#include "platform/db/BaseDatos.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>

// Builds a throwaway SQLite books database: the constructor opens it in a temporary folder and
// creates one empty table, then a suite fills it with Ocho_Libros or Generar and reaches it
// through Bd. Ocho_Libros goes through the engine, while Generar writes to the same file over a
// SQLite connection of its own. The members' order matters: the database is destroyed first, then
// its session, then the folder that holds the file.
class tLibrosGrid {
   public:
    tLibrosGrid() : m_sesion(QStringLiteral("SesionGrid")) {
        m_bd = std::make_unique<tBaseDatos>(m_sesion, QStringLiteral("DbGrid"));
        m_bd->Directory = m_dir.path();
        m_bd->CrearSiFalta = true;
        m_bd->Open();
        m_bd->Ejecutar_Sql(QStringLiteral(
            "CREATE TABLE BdLibros (Id INTEGER PRIMARY KEY AUTOINCREMENT, sTitulo VARCHAR(70), sAutor VARCHAR(40), "
            "Anio INTEGER, Precio CURRENCY, fPrestado BOOLEAN, FechaCompra DATE, mNotas MEMO, bPortada BLOB, pPropiedad INTEGER)"));
    }
    tBaseDatos& Bd() { return *m_bd; }

    // Id 1..8 in this order.
    void Ocho_Libros() {
        // An empty QVariant, for the fields left without a value.
        const QVariant n;
        // Values follow the column list of the INSERT below, nine to a row. Id is not among them:
        // SQLite numbers the rows, so 1 to 8 holds only when the table has had no rows before.
        const QList<QVariantList> filas = {
            {"El Quijote", "Cervantes", 1605, 20.5, true, QDate(2010, 12, 20), "Primera parte", Portada(Qt::red), 1},
            {"La Galatea", "Cervantes", 1585, 12.0, false, QDate(2010, 12, 24), n, n, 2},
            {"Niebla", "Unamuno", 1914, 9.95, false, QDate(2010, 11, 30), "nivola", Portada(Qt::blue), 3},
            {"San Manuel Bueno", "Unamuno", 1931, n, true, n, n, n, 1},
            {"Órbita", "Álvarez", 2001, 5.0, false, QDate(2010, 12, 25), n, n, 2},
            {"abejas", "Álvarez", 1999, 7.25, n, QDate(2009, 6, 1), "O'Neil\r\nx", n, 3},
            {"Zoo", n, 2020, 30.0, false, QDate(2010, 12, 23), n, n, n},
            {"árbol", "pérez", 1990, 15.0, true, QDate(2010, 12, 18), n, n, 1}};
        for (const QVariantList& f : filas)
            m_bd->Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, sAutor, Anio, Precio, fPrestado, FechaCompra, "
                                              "mNotas, bPortada, pPropiedad) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               f);
    }

    // Many books at once, written by SQLite itself (the engine's inserts one by one take too long).
    void Generar(qint64 N) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(m_bd->Fichero_Local().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("cannot open the books file");
        // Row i = 1 gives 'Libro 0000001', 'Autor 1', 1901, 0.01, 1 and 2000-01-02. Dividing by
        // 100.0 keeps the cents, which an integer division would drop. The brackets around each %
        // are needed where || follows or precedes, as || binds tighter. The first row comes before
        // the test on N, so N = 0 still writes one.
        const QByteArray sql = QByteArray(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") + QByteArray::number(N) +
            ") INSERT INTO BdLibros (sTitulo, sAutor, Anio, Precio, fPrestado, FechaCompra) "
            "SELECT 'Libro ' || printf('%07d', i), 'Autor ' || (i % 997), 1900 + i % 120, (i % 5000) / 100.0, i % 2, "
            "date('2000-01-01', '+' || (i % 4000) || ' days') FROM n";
        char* error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) qFatal("%s", error);
        sqlite3_close(db);
    }

    static QByteArray Portada(Qt::GlobalColor Color) {
        // A plain 40 x 60 picture, encoded as JPG in memory.
        QImage i(40, 60, QImage::Format_RGB32);
        i.fill(Color);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        i.save(&buf, "JPG");
        return b;
    }

   private:
    QTemporaryDir m_dir;
    tSesion m_sesion;
    std::unique_ptr<tBaseDatos> m_bd;
};
