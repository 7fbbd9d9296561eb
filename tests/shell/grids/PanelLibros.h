// The information panel of the shell's grid suites: a vertical grid over the eight books of the
// grid suites (a real SQLite file), with a category of general rows (a multi-editor row with a
// year and a price, and one with a picture button on the author), the notes memo on its own, a
// category with the lent flag that an image combo shows only by its picture, and a category
// with the purchase date. Book 3 has an empty author text.
#pragma once
#include "platform/db/Tabla.h"
#include "platform/grid/ModeloVerticalGrid.h"
#include "platform/grid/VerticalGrid.h"
#include "tests/platform/LibrosGrid.h"

#include <QPainter>
#include <QPixmap>

struct tPanelLibros {
    tLibrosGrid Libros;
    tTabla Tabla{Libros.Bd(), QStringLiteral("TbLibros")};
    tFuenteDatos Ds;
    QWidget Ventana;
    tVerticalGrid* Grid;
    tFilaVerticalGrid *General, *Titulo, *Autor, *AnioPrecio, *Web, *Notas, *Estado, *Prestado, *Compra, *Fecha;

    tPanelLibros() {
        Libros.Ocho_Libros();
        Libros.Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET sAutor = '' WHERE Id = 3"));
        Tabla.TableName = QStringLiteral("BdLibros");
        Ds.SetDataSet(&Tabla);
        Tabla.Open();
        Ventana.setObjectName(QStringLiteral("FormLibros"));
        Ventana.resize(420, 520);
        Grid = new tVerticalGrid(&Ventana);
        Grid->setGeometry(0, 0, 420, 520);
        General = Grid->AddCategory(QStringLiteral("General"));
        Titulo = Grid->AddEditorRow(QStringLiteral("sTitulo"), QStringLiteral("Title"), General);
        Autor = Grid->AddEditorRow(QStringLiteral("sAutor"), QStringLiteral("Author"), General);
        AnioPrecio = Grid->AddMultiEditorRow(General);
        AnioPrecio->AddEditor(QStringLiteral("Anio"), QStringLiteral("Year"));
        AnioPrecio->AddEditor(QStringLiteral("Precio"), QStringLiteral("Price")).Properties.Tipo = tTipoEditor::Moneda;
        Web = Grid->AddMultiEditorRow(General);
        tEditorVG& w = Web->AddEditor(QStringLiteral("sAutor"), QStringLiteral("Search"));
        QPixmap p(14, 14);
        p.fill(Qt::darkGreen);
        w.Buttons = {{QIcon(p), QString(), QStringLiteral("Search the author"), true}};
        Notas = Grid->AddEditorRow(QStringLiteral("mNotas"), QStringLiteral("Notes"));
        Notas->Editors(0).Properties.Tipo = tTipoEditor::Memo;
        Notas->Editors(0).Properties.MemoLines = 5;
        Estado = Grid->AddCategory(QStringLiteral("State"));
        Prestado = Grid->AddEditorRow(QStringLiteral("fPrestado"), QStringLiteral("Lent"), Estado);
        tPropiedadesEditor& b = Prestado->Editors(0).Properties;
        b.Tipo = tTipoEditor::ImagenLookup;
        b.Items = {{false, -1, QString()}, {true, 0, QStringLiteral("Lent")}};
        Compra = Grid->AddCategory(QStringLiteral("Purchase"));
        Fecha = Grid->AddEditorRow(QStringLiteral("FechaCompra"), QStringLiteral("Bought"), Compra);
        Grid->SetDataSource(&Ds);
        Ventana.show();
    }
    QStringList Filas_Visibles() const {
        QStringList r;
        for (int i = 0; i < Grid->RowCount(); ++i)
            if (Grid->Rows(i)->Visible()) r << Grid->Rows(i)->Caption();
        return r;
    }
};
