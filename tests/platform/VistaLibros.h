// A books list window of the grid suites: one table view over a query of the eight books, with
// captions, an image lookup on the ownership, a currency price and a memo with button.
#pragma once
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "tests/platform/LibrosGrid.h"

#include <QHeaderView>
#include <QTableView>
#include <QtTest>

// Sets up a window with one table view over the eight books, ready for a suite to show and
// inspect. The constructor fills the database, opens the query and then builds the view on it;
// Columna and Titulos read the result back through the view. Members are declared in the order
// they depend on each other: Qry needs the database of Libros, and Form, declared after the data
// objects, is destroyed before them.
struct tVistaLibros {
    tLibrosGrid Libros;
    tQuery Qry{Libros.Bd(), QStringLiteral("QryLibros")};
    tFuenteDatos Ds;
    QWidget Form;
    tGrid* Grid;
    tVistaTablaGrid* Vista;

    explicit tVistaLibros(bool Modo_Grid = false) {
        // The rows go in before Qry.Open, so the query finds them.
        Libros.Ocho_Libros();
        Qry.SQL << QStringLiteral("SELECT Id, sTitulo, sAutor, Anio, Precio, fPrestado, pPropiedad, FechaCompra, mNotas FROM BdLibros");
        Qry.RequestLive = true;
        Ds.SetDataSet(&Qry);
        Qry.Open();
        Form.resize(1000, 500);
        Grid = new tGrid(&Form);
        Grid->setGeometry(0, 0, 1000, 500);
        Vista = static_cast<tVistaTablaGrid*>(Grid->CreateView(tTipoVista::Tabla, QStringLiteral("cxGridDBTableView1")));
        Vista->DataController()->SetGridMode(Modo_Grid);
        Vista->SetDataSource(&Ds);
        // Makes the columns that every Columna call below relies on. The query leaves out
        // bPortada, so no column shows the picture.
        Vista->CreateAllItems();
        const std::pair<const char*, const char*> titulos[] = {{"sTitulo", "Title"}, {"sAutor", "Author"}, {"Anio", "Year"},
                                                               {"Precio", "Price"}, {"fPrestado", "On loan"}, {"pPropiedad", "Ownership"},
                                                               {"FechaCompra", "Bought"}, {"mNotas", "Notes"}};
        for (const auto& [campo, titulo] : titulos) Columna(campo)->SetCaption(QString::fromLatin1(titulo));
        Columna("Id")->SetVisible(false);
        Columna("sTitulo")->SetWidth(150);
        Columna("Precio")->Crear_Propiedades(tTipoEditor::Moneda).CurrencySymbol = QStringLiteral("$");
        tPropiedadesEditor& p = Columna("pPropiedad")->Crear_Propiedades(tTipoEditor::ImagenLookup);
        // Pairs each stored number with its text: El Quijote holds 1, "In my collection". Zoo
        // holds null, which matches no entry.
        p.Items = {{1, -1, QStringLiteral("In my collection")}, {2, -1, QStringLiteral("Borrowed")}, {3, -1, QStringLiteral("Not in my collection")}};
        Columna("mNotas")->Crear_Propiedades(tTipoEditor::MemoBoton);
    }
    // The callers above use the result unchecked, so Campo must be a field of the query.
    tColumnaGrid* Columna(const char* Campo) const { return Vista->GetColumnByFieldName(QString::fromLatin1(Campo)); }
    void Mostrar() {
        Form.show();
        // A failure here marks the test as failed but returns only from Mostrar; the calling test
        // runs on.
        QVERIFY(QTest::qWaitForWindowExposed(&Form));
    }
    // The titles of the record rows in order.
    QString Titulos() const {
        QStringList r;
        tControladorDatos* c = Vista->DataController();
        // Goes by row, not by record, so the titles come in the view's current order. A row with a
        // negative Registro has no record and is skipped. Rows of Niebla and Zoo give
        // "Niebla|Zoo".
        for (int f = 0; f < c->RowCount(); ++f)
            if (c->Registro(f) >= 0) r << c->Valor(c->Registro(f), QStringLiteral("sTitulo")).toString();
        return r.join(QLatin1Char('|'));
    }
    QHeaderView* Cabecera() const { return Vista->Tabla()->horizontalHeader(); }
};
