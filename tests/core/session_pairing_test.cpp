// Pairing two recordings by function and order, and quoting a call's texts
// for C and for a shell: the edge cases that a day seldom shows but a copied
// fragment or a long comparison meets.
#include "console/core/session/session_pairing.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "console/core/session/call_code.h"

namespace {

// Each key one letter, numbered by its code; the pairing written as "ab"
// for a pair, "a-" for a call missing in B, "-b" for one extra in B.
std::vector<uint32_t> claves(const char* letras) {
    std::vector<uint32_t> r;
    for (const char* c = letras; *c != '\0'; ++c) r.push_back(static_cast<unsigned char>(*c));
    return r;
}

std::string escrito(const Emparejamiento& e, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    std::string t;
    for (const Par& p : e.pares) {
        if (!t.empty()) t += ' ';
        t += p.a ? static_cast<char>(a[*p.a]) : '-';
        t += p.b ? static_cast<char>(b[*p.b]) : '-';
    }
    return t;
}

}  // namespace

TEST(Emparejamiento, LeavesTheAddedAndRemovedCallsAloneAndPairsTheRest) {
    const struct {
        const char* a;
        const char* b;
        const char* pares;
    } casos[] = {
        {"", "", ""},
        {"abc", "abc", "aa bb cc"},
        {"abcd", "abd", "aa bb c- dd"},       // one left out
        {"abd", "abcd", "aa bb -c dd"},       // one added
        {"abc", "", "a- b- c-"},              // all missing
        {"", "ab", "-a -b"},                  // all extra
        {"aXbXc", "abc", "aa X- bb X- cc"},   // several apart
        {"abab", "ab", "aa bb a- b-"},        // a repeat dropped: the first kept
        {"abc", "xyz", "a- b- c- -x -y -z"},  // nothing in common
        {"aab", "ab", "aa a- bb"},
    };
    for (const auto& c : casos) {
        const auto a = claves(c.a), b = claves(c.b);
        const Emparejamiento e = emparejar(a, b);
        EXPECT_TRUE(e.alineado) << c.a << " / " << c.b;
        EXPECT_EQ(escrito(e, a, b), c.pares) << c.a << " / " << c.b;
    }
}

// Past the bound the middle is paired in order, every call still in the
// pairing once: a long comparison costs a bounded time, never a hang.
TEST(Emparejamiento, BeyondTheBoundPairsInOrderAndLosesNoCall) {
    std::vector<uint32_t> a, b;
    for (uint32_t i = 0; i < 10000; ++i) {
        a.push_back(i % 7);
        b.push_back(100 + i % 5);
    }
    b.resize(9000);
    const Emparejamiento e = emparejar(a, b, 50);
    EXPECT_FALSE(e.alineado);
    ASSERT_EQ(e.pares.size(), 10000u);
    std::size_t deA = 0, deB = 0;
    for (std::size_t i = 0; i < e.pares.size(); ++i) {
        if (e.pares[i].a) {
            EXPECT_EQ(*e.pares[i].a, deA++);
        }
        if (e.pares[i].b) {
            EXPECT_EQ(*e.pares[i].b, deB++);
        }
    }
    EXPECT_EQ(deA, a.size());
    EXPECT_EQ(deB, b.size());

    // Within the bound, a day of 10,000 calls with two left out.
    std::vector<uint32_t> menos = a;
    menos.erase(menos.begin() + 7000);
    menos.erase(menos.begin() + 10);
    const Emparejamiento f = emparejar(a, menos);
    EXPECT_TRUE(f.alineado);
    std::size_t solas = 0;
    for (const Par& p : f.pares) solas += p.a && p.b ? 0 : 1;
    EXPECT_EQ(solas, 2u);
}

TEST(CodigoDeLlamada, TextsAreExactBytesInCAndOneWordInTheShell) {
    const struct {
        std::string bytes;
        const char* c;
    } enC[] = {
        {"", R"("")"},
        {"Pan", R"("Pan")"},
        {"Caf\xe9", R"("Caf\351")"},
        {"\xf1"
         "1",
         R"("\3611")"},  // an octal escape that no digit after it extends
        {"a\"b\\c", R"("a\"b\\c")"},
        {"?\?=", R"("\?\?=")"},  // never a trigraph
        {std::string("a\0b", 3), R"("a\000b")"},
        {"\n\t\x7f", R"("\012\011\177")"},
    };
    for (const auto& c : enC) EXPECT_EQ(literalC(c.bytes).toStdString(), c.c) << c.c;

    const struct {
        const char* texto;
        const char* palabra;
    } enShell[] = {
        {"", "''"},
        {"Café con leche", "'Café con leche'"},
        {"it's", R"('it'\''s')"},
        {"$HOME `id` \\ *", "'$HOME `id` \\ *'"},
    };
    for (const auto& c : enShell)
        EXPECT_EQ(palabraShell(QString::fromUtf8(c.texto)).toStdString(), c.palabra) << c.texto;
}
