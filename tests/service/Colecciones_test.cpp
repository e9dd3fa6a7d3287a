/*
 * Exercises the path from the service's text answers to the collections: the text is cut into
 * records at \xAE and into fields at a comma or a given separator, and each collection's cargar
 * turns the usable pieces into records. Records are found by position, counted from 1, or by key,
 * and tcSalones also writes a line to the window's list when it has one.
 */
#include <gtest/gtest.h>

#include "service/MatrizRespuesta.h"
#include "service/ModeloVentana.h"
#include "service/tcAlumnos.h"
#include "service/tcMaterias.h"
#include "service/tcSalones.h"

namespace orvendal {
namespace {

template <class C>
std::vector<std::string> ids(const C& c) {
    std::vector<std::string> v;
    for (const auto& r : c) v.push_back(r.id);
    return v;
}

TEST(Matriz, SplittingKeepsEmptyPieces) {
    using V = std::vector<std::string_view>;
    // Empty text gives no pieces at all, but a separator at the end gives a last empty piece,
    // which the loaders must pass over.
    EXPECT_TRUE(matriz::registros("").empty());
    EXPECT_EQ(matriz::registros("a\xAE"
                                "b\xAE"),
              (V{"a", "b", ""}));
    EXPECT_EQ(matriz::registros("a\xAE\xAE"
                                "b"),
              (V{"a", "", "b"}));
    EXPECT_EQ(matriz::campos("12, 5A ,"), (V{"12", " 5A ", ""}));
    EXPECT_EQ(matriz::campos("12@|@Algebra,II@|@x", matriz::kSeparadorPlanilla), (V{"12", "Algebra,II", "x"}));
    // Without its separator the text stays whole, comma included.
    EXPECT_EQ(matriz::campos("12,Algebra", matriz::kSeparadorPlanilla), (V{"12,Algebra"}));
}

TEST(TcSalones, LoadsRecordsAndListLines) {
    ModeloVentana v;
    tcSalones s(&v);
    s.cargar("12,5A\xAE\r\n13,5B\xAE");
    EXPECT_EQ(ids(s), (std::vector<std::string>{"12", "13"}));
    EXPECT_EQ(s.Item(2).valor()->salon, "5B");
    // The record's id loses the line break that came before it, while the list line keeps it as
    // received.
    EXPECT_EQ(v.List1, (std::vector<std::string>{"12   : 5A", "\r\n13   : 5B"}));
}

TEST(TcSalones, RepeatedIdKeepsTheFirstRecordButAddsTheLine) {
    ModeloVentana v;
    tcSalones s(&v);
    // Keys ignore case, so A7 repeats a7 just as the second 12 repeats the first. Four pieces give
    // two records, each with its first name, and four lines in the list.
    s.cargar(
        "12,5A\xAE"
        "12,5B\xAE"
        "a7,x\xAE"
        "A7,y\xAE");
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.Item(std::string("12")).valor()->salon, "5A");
    EXPECT_EQ(s.Item(std::string("a7")).valor()->salon, "x");
    EXPECT_EQ(v.List1.size(), 4u);
}

TEST(TcSalones, PiecesWithoutTwoFieldsAddNothing) {
    ModeloVentana v;
    tcSalones s(&v);
    // Empty text and a piece without a comma add nothing. The third has two fields, the first of
    // them empty, and is accepted.
    s.cargar("");
    s.cargar("sin coma\xAE");
    s.cargar(",vacio\xAE");
    EXPECT_EQ(s.Count(), 1);  // an empty id is still an id
    EXPECT_EQ(v.List1, std::vector<std::string>{"   : vacio"});
}

TEST(TcSalones, SecondLoadAppends) {
    tcSalones s;
    s.cargar("1,a\xAE");
    s.cargar(
        "2,b\xAE"
        "1,c\xAE");
    EXPECT_EQ(ids(s), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(s.Item(1).valor()->salon, "a");
}

TEST(TcAlumnos, FieldsAsReceivedIdWithoutLineBreaks) {
    tcAlumnos a;
    // The second piece starts with a line break and has a \r after the 8; both leave the id, while
    // the spaces around the name stay. In the third, the name ends at its comma and the rest is
    // ignored.
    a.cargar(
        "7,ANA\xAE\r\n8\r,  Luis P\xE9rez ,201\xAE"
        "9,Ana, Maria\xAE");
    ASSERT_EQ(a.Count(), 3);
    EXPECT_EQ(a.Item(1).valor()->nombre, "ANA");
    EXPECT_EQ(a.Item(2).valor()->id, "8");
    EXPECT_EQ(a.Item(2).valor()->nombre, "  Luis P\xE9rez ");
    EXPECT_EQ(a.Item(3).valor()->nombre, "Ana");
}

TEST(TcMaterias, NeedsThreeFieldsAndYieldsAfterEachRecord) {
    int eventos = 0;
    // The callback runs once per piece, whether or not it becomes a record: the full one, the one
    // with too few fields and the empty one after the last \xAE make three.
    tcMaterias m([&] { ++eventos; });
    m.cargar(
        "1,MATEMATICAS,MATEMATICAS,extra\xAE"
        "2,ETICA\xAE");
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.Item(1).valor()->area, "MATEMATICAS");
    EXPECT_EQ(eventos, 3);
}

TEST(Coleccion, MissingKeyOrPositionIsReported) {
    tcSalones s;
    s.Add("12", "5A", "12");
    s.Add("13", "5B", "13");
    // Positions run from 1, so with two records both 0 and 3 are out of range.
    EXPECT_FALSE(s.Item(0).ok());
    EXPECT_FALSE(s.Item(3).ok());
    EXPECT_FALSE(s.Item(std::string("99")).ok());
    EXPECT_FALSE(s.Item(std::string("99")).motivo().empty());
    // Remove returns the error, so a value means failure and an empty result means the record is
    // gone.
    EXPECT_TRUE(s.Remove(std::string("99")).has_value());
    EXPECT_TRUE(s.Remove(5).has_value());
    EXPECT_FALSE(s.Remove(1).has_value());
    EXPECT_EQ(ids(s), std::vector<std::string>{"13"});
    // The key of a removed record can be used again.
    s.Add("12", "otra", "12");
    EXPECT_EQ(s.Item(std::string("12")).valor()->salon, "otra");
}

TEST(Coleccion, RecordsAreSharedNotCopied) {
    tcAlumnos a;
    // Add returns the stored record itself, so a change made through r shows up in the next
    // lookup.
    auto r = a.Add("1", "Ana", "1");
    r->nombre = "Ana Maria";
    EXPECT_EQ(a.Item(std::string("1")).valor()->nombre, "Ana Maria");
    // With a repeated key the caller still gets a usable record, but it is not part of the
    // collection: the count stays at 1.
    auto rechazado = a.Add("1", "Otra", "1");
    EXPECT_EQ(rechazado->nombre, "Otra");
    EXPECT_EQ(a.Count(), 1);
}

}  // namespace
}  // namespace orvendal
