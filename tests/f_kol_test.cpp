// The collection format and the object ID line that every object-bound format writes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "f_kol.h"
#include "kol2_2.h"
#include "mapa_kl.h"
#include "mapa_testowa.h"

namespace {

// The object has to be bound before Zachowaj runs, since the format writes whatever it holds at
// that moment. Any text written before a failure is kept and "(failed)" is put after it, so one
// string comparison checks both the output and the stream state.
std::string Zapisz(Format_obiektow& format, PDC_Obiekt* obiekt) {
  std::ostringstream wyjscie;
  format.Nadaj_obiekt(obiekt);
  format.Zachowaj(wyjscie);
  return wyjscie.str() + (wyjscie.fail() ? "(failed)" : "");
}

struct Kolekcja : TKol3<Punkt> {
  // Zmien(1) comes before every Wstaw, so each new element has its slot; Kolekcja(4) ends with a
  // count of 4.
  explicit Kolekcja(int liczba) {
    for (int i = 0; i < liczba; ++i) {
      Zmien(1);
      Wstaw(new Punkt, 0);
    }
  }
  ~Kolekcja() override { Usun_kolekcje(); }
};

TEST(FormatKolekcjiTest, WritesClassNameIdAndCountWhateverTheElementType) {
  Format_kolekcji format;
  Kolekcja cztery(4);
  cztery.Nadaj_obiekt_ID(2);
  // ID 2 and count 4 differ on purpose: if the two values were swapped, the text would not match.
  EXPECT_EQ(Zapisz(format, &cztery),
            "<Definicja_obiektu>\n<Nazwa_klasy>TKol1\n<Obiekt_ID><id>2\n<4\n<\\Definicja_obiektu>\n");
  TKol4<Format_obiektow> pusta;
  pusta.Nadaj_obiekt_ID(3);
  EXPECT_EQ(Zapisz(format, &pusta),
            "<Definicja_obiektu>\n<Nazwa_klasy>TKol1\n<Obiekt_ID><id>3\n<0\n<\\Definicja_obiektu>\n");
}

TEST(FormatKolekcjiTest, ACollectionWithANullSlotIsNotWritten) {
  // Its count would say two elements where a load can give back one.
  Format_kolekcji format;
  Kolekcja kolekcja(1);
  kolekcja.Zmien(1);
  kolekcja.Wstaw(nullptr, 1);
  kolekcja.Nadaj_obiekt_ID(2);
  // The failure comes after the ID line, so the frame is left open with no count. A caller must
  // look at the stream state, because part of the text is already out.
  EXPECT_EQ(Zapisz(format, &kolekcja), "<Definicja_obiektu>\n<Nazwa_klasy>TKol1\n<Obiekt_ID><id>2\n(failed)");
}

TEST(FormatKolekcjiTest, AnObjectThatIsNotACollectionIsNeitherWrittenNorRead) {
  Format_kolekcji format;
  Punkt punkt(5);
  punkt.Nadaj_obiekt_ID(4);
  // Here not even the opening frame line is written; the failed stream is the only sign.
  EXPECT_EQ(Zapisz(format, &punkt), "(failed)");
  std::istringstream wejscie("<Definicja_obiektu>\n<Nazwa_klasy>TKol1\n<Obiekt_ID><id>9\n<0\n");
  format.Odtworz(wejscie, nullptr);
  // tellg gives -1 on a failed stream, so 0 shows both that nothing was consumed and that the
  // stream is still good.
  EXPECT_EQ(wejscie.tellg(), 0);
  EXPECT_EQ(punkt.Podaj_obiekt_ID(), 4);
}

TEST(FormatKolekcjiTest, ReadingTakesTheIdAndTheCountButLeavesTheElementsAsHeld) {
  struct Przypadek {
    const char* nazwa;
    std::string linie;
    int id;
  };
  const Przypadek przypadki[] = {
      {"the count agrees", "<Obiekt_ID><id>9\n<2\n", 9},
      {"a larger count is ignored", "<Obiekt_ID><id>9\n<7\n", 9},
      {"a smaller count is ignored", "<Obiekt_ID><id>9\n<0\n", 9},
      {"no count", "<Obiekt_ID><id>9\n<-\n", 9},
      {"no object ID line keeps the ID", "<2\n", 5},
      {"an ID line without <id> gives -1", "<Obiekt_ID><2\n", -1},
  };
  for (const Przypadek& c : przypadki) {
    Format_kolekcji format;
    Kolekcja dwie(2);
    dwie.Nadaj_obiekt_ID(5);  // not its count, so that a count taken for the ID shows
    std::istringstream wejscie("<Definicja_obiektu>\n<Nazwa_klasy>TKol1\n" + c.linie +
                               "<\\Definicja_obiektu>\n<Dalej>");
    // The pointers are kept from before the read, so elements replaced by equal new ones would
    // also be noticed.
    Punkt* const elementy[] = {dwie.Podaj_elem()[0], dwie.Podaj_elem()[1]};
    format.Nadaj_obiekt(static_cast<PDC_Obiekt*>(&dwie));
    format.Odtworz(wejscie, nullptr);
    EXPECT_EQ(dwie.Podaj_obiekt_ID(), c.id) << c.nazwa;
    // ASSERT, because the next two lines index both slots; a wrong count ends the whole test,
    // later cases included.
    ASSERT_EQ(dwie.Podaj_ile(), 2) << c.nazwa;
    EXPECT_EQ(dwie.Podaj_elem()[0], elementy[0]) << c.nazwa;
    EXPECT_EQ(dwie.Podaj_elem()[1], elementy[1]) << c.nazwa;
    std::string reszta;
    // Finding "<Dalej>" next proves that the reader stayed in step through the closing line, even
    // where the count or the ID was missing. The >> skips whitespace, so a leftover newline would
    // not show here.
    wejscie >> reszta;
    EXPECT_EQ(reszta, "<Dalej>") << c.nazwa;
  }
}

// An object-bound format with the base hooks only: what every instance writes the same way.
template <class T>
std::string Ramka(T& obiekt) {
  // T picks the template instance, not the type of the object: a Kolekcja passes as TKol0 and a
  // Punkt as PDC_Obiekt, and the text must stay the same.
  Format_PDC_obiektow<T> format;
  obiekt.Nadaj_obiekt_ID(12);
  return Zapisz(format, &obiekt);
}

TEST(FormatObiektuTest, EveryInstanceWritesTheSameFrameAndIdLine) {
  Kolekcja kolekcja(0);
  Punkt punkt;
  const std::string oczekiwany = "<Definicja_obiektu>\n<Obiekt_ID><id>12\n<\\Definicja_obiektu>\n";
  EXPECT_EQ(Ramka<TKol0>(kolekcja), oczekiwany);
  EXPECT_EQ(Ramka<Punkt>(punkt), oczekiwany);
  EXPECT_EQ(Ramka<PDC_Obiekt>(punkt), oczekiwany);
}

TEST(FormatObiektuTest, TheTypedSettersBindTheObject) {
  Format_PDC_obiektow<Punkt> format;
  Punkt punkt;
  EXPECT_EQ(format.Podaj_pdc_obiekt(), nullptr);
  format.Nadaj_pdc_obiekt(punkt);
  // The setter takes a reference and the getter returns a pointer to that same object, not to a
  // copy.
  EXPECT_EQ(format.Podaj_pdc_obiekt(), &punkt);
}

TEST(MapaKlasTest, TheBaseMapHasNoFormatsAndCreatesNothing) {
  Mapa_klas mapa;
  Tablica_obiektow tablica;
  EXPECT_EQ(mapa.Podaj_format_tablicy(), nullptr);
  EXPECT_EQ(mapa.Kod_klasy_tablicy(), 0);
  mapa.Odtworz_obiekt(1, 1, &tablica);
  EXPECT_EQ(tablica.Podaj_ile(), 0);
}

TEST(MapaKlasTest, FormatsAreFoundByCodeOnlyInsideTheRange) {
  Mapa_testowa mapa;
  // dynamic_cast of a null pointer is null, so this checks at once that a format is there and that
  // it has the right type.
  EXPECT_NE(dynamic_cast<Format_tablicy_obiektow*>(mapa.Podaj_format_tablicy()), nullptr);
  EXPECT_NE(dynamic_cast<Format_punktu*>(mapa.Podaj_format_wg_kod(2)), nullptr);
  // Code 2 is found and 3 is not, so this tests the upper edge of the range; -1 tests below it.
  EXPECT_EQ(mapa.Podaj_format_wg_kod(3), nullptr);
  EXPECT_EQ(mapa.Podaj_format_wg_kod(-1), nullptr);
}

}  // namespace
