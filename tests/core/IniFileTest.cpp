/*
 * Tests CIniFile, which reads sectioned key=value text with includes and multi-line blocks, and
 * COutputIniFile, which writes such files and saves them. Each test writes its files into the
 * fixture's game folder and reads them back as resources, or as saves under the saved folder. Dump
 * flattens a reader into one string of sections and keys in stored order, so a case compares a
 * single line. Tests about notes and errors open the engine log at a known path and compare its
 * whole text.
 */
#include "IniFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <set>

#include "DiscoLleno.h"
#include "GameDirFixture.h"
#include "LogEnRuta.h"
#include "Log.h"

namespace {

// Whole content of a reader: "[Section]key=value;key=value|[Section]..."
std::string Dump(const CIniFile& ini) {
    std::string out;
    for (int s = 0; s < ini.NumSections(); s++) {
        const char* section = ini.SectionName(s);
        // The first section has no leading bar and the first key no semicolon, giving
        // "[A]x=1;y=2|[B]z=3".
        out += std::string(s ? "|[" : "[") + section + "]";
        for (int k = 0; k < ini.NumIdents(section); k++)
            out += std::string(k ? ";" : "") + ini.IdentName(section, k) + "=" + ini.FindValue(section, ini.IdentName(section, k));
    }
    return out;
}

class IniFileTest : public GameDirFixture {
protected:
    // Writes the content as one resource file and returns the reader's dump.
    std::string Parse(const std::string& content) {
        Write("t.TRAMOVELA", content);
        CIniFile ini("t.TRAMOVELA", TIPO_RECURSO);
        return Dump(ini);
    }
};

TEST_F(IniFileTest, ReaderRules) {
    struct Case { const char* what; std::string content; std::string expected; };
    const std::string nul("\0", 1);
    // Section and key names match ignoring case, and a section keeps its first spelling. A
    // redefined key moves to the end with its newest spelling and value. Outside a block, a
    // bracket outside a header, a [****] header or a NUL line stops all reading. A *{{{ value
    // starts a block whose trimmed, non-blank lines become Key(0), Key(1) and so on until }}}*.
    // Lines are cut after 999 bytes, and the rest forms the next line.
    const Case cases[] = {
        {"lines before the first header", "k=v\n[]\n[A]\nx=1\n", "[A]x=1"},
        {"blank before ] is part of the name", "[ Main ]\nk=v\n", "[Main ]k=v"},
        {"text after ] ignored, CR trimmed", "[A] tail\r\n  Name  =  two words  \r\n", "[A]Name=two words"},
        {"**** ends the file", "[A]\na=1\n[****]\n[B]\nb=2\n", "[A]a=1"},
        {"[ in a value ends reading", "[A]\na=1\nKey=Value [1]\nb=2\n", "[A]a=1"},
        {"[ in a comment ends reading", "[A]\na=1\n// note [x]\nb=2\n", "[A]a=1"},
        {"invalid header in a section ends reading", "[A]\na=1\n[ ]\nb=2\n", "[A]a=1"},
        {"header without ] takes the line end", "[A]\n[B\nb=2\n", "[A]|[B\n]b=2"},
        {"redefinition moves the key last", "[A]\nKey = a\nOther = b\nkey = z\n", "[A]Other=b;key=z"},
        {"repeated redefinitions keep only the last of each", "[A]\na=1\nb=2\nc=3\nA=4\nb=5\na=6\nd=7\n",
         "[A]c=3;b=5;a=6;d=7"},
        {"redefinitions that outnumber the keys", "[A]\na=1\nb=2\na=3\nb=4\na=5\nc=6\nb=7\nA=8\n",
         "[A]c=6;b=7;A=8"},
        {"same section twice is one", "[A]\nx=1\n[B]\ny=2\n[a]\nx=3\nz=4\n", "[A]x=3;z=4|[B]y=2"},
        {"empty values and missing parts define nothing", "[A]\nKey=\nK2=   \r\n=x\nnoequals\nk=a=b\n", "[A]k=a=b"},
        {"comment only in the first column", "[A]\n//c=1\n  //d=2\n#x=1\n", "[A]//d=2;#x=1"},
        {"multi-line block", "[A]\nLines = *{{{\nfirst\n\n[not a header]\n//text\n }}}* \nafter=1\n",
         "[A]Lines(0)=first;Lines(1)=[not a header];Lines(2)=//text;after=1"},
        {"block up to the end of the file", "[A]\nB=*{{{\n x \n", "[A]B(0)=x"},
        {"block key replaces an older one", "[A]\nB(0)=old\nc=1\nB=*{{{\nnew\n}}}*\n", "[A]c=1;B(0)=new"},
        {"NUL line ends the file", "[A]\na=1\n" + nul + "x\nb=2\n", "[A]a=1"},
        {"NUL line ends only a block", "[A]\nB=*{{{\nx\n" + nul + "\nc=1\n", "[A]B(0)=x;c=1"},
        {"header on an unterminated last line", "[A]\na=1\n[B]", "[A]a=1"},
        {"key on an unterminated last line", "[A]\na=1", "[A]a=1"},
        {"empty sections exist", "[A]\n[B]\n", "[A]|[B]"},
        {"long lines split after 999 bytes", "[A]\nk=" + std::string(997, 'x') + "y=2\n",
         "[A]k=" + std::string(997, 'x') + ";y=2"},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.content), c.expected) << c.what;
}

TEST_F(IniFileTest, IncludesNestAndMerge) {
    // Include paths are relative to the including file's folder, and a leading slash means the top
    // folder. A missing file is skipped, and blanks and a missing closing quote are tolerated.
    // Sections from the included file merge, so a=9 replaces a=1.
    Write("dir/main.TRAMOVELA",
          "[S]\na=1\n#include \"sub.TRAMOVELA\"\nb=2\n#include \"missing.TRAMOVELA\"\n"
          "#include  \" /top.TRAMOVELA  \nc=3\n");
    Write("dir/sub.TRAMOVELA", "[T]\nt=1\n[S]\na=9\n");
    Write("top.TRAMOVELA", "[U]\nu=1\n");
    CIniFile ini("dir/main.TRAMOVELA", TIPO_RECURSO);
    EXPECT_EQ(Dump(ini), "[S]a=9;b=2;c=3|[T]t=1|[U]u=1");

    // A file without a folder part includes from the top folder.
    Write("root.TRAMOVELA", "[R]\n#include \"top.TRAMOVELA\"\n");
    CIniFile root("root.TRAMOVELA", TIPO_RECURSO);
    EXPECT_EQ(Dump(root), "[R]|[U]u=1");
}

// Redefinitions made by an include, a block and a second file read into the same reader, then
// look-ups on the result; and a section whose keys were added by hand is still searched whole.
TEST_F(IniFileTest, RedefinitionsAcrossIncludesBlocksAndMergedFiles) {
    // After the include, z=3 goes back to the including file's [S] rather than the included [T].
    // X=9 redefines x across case. The block L replaces the older L(1) and is stored as L(0) and
    // L(1) at the end.
    Write("main", "[S]\nx=1\ny=2\n#include \"inc\"\nz=3\nL(1)=old\nL=*{{{\na\nb\n}}}*\n");
    Write("inc", "[s]\nX=9\n[T]\nt=1\n");
    Write("more", "[t]\nu=2\nt=3\n[S]\ny=8\n");
    CIniFile ini("main", TIPO_RECURSO);
    EXPECT_EQ(Dump(ini), "[S]y=2;X=9;z=3;L(0)=a;L(1)=b|[T]t=1");
    // AddFile merges the same way: y=8 moves y last in [S], and t=3 replaces t=1 after u=2 in [T].
    EXPECT_TRUE(ini.AddFile("more", TIPO_RECURSO));
    EXPECT_EQ(Dump(ini), "[S]X=9;z=3;L(0)=a;L(1)=b;y=8|[T]u=2;t=3");
    EXPECT_STREQ(ini.FindValue("s", "x"), "9");
    EXPECT_STREQ(ini.FindValue("T", "T"), "3");

    CIniFile::SIdent* added = new CIniFile::SIdent();
    added->Nombre = "byhand";
    added->Valor = "1";
    // Index 1 is [T], the second section read.
    ini.Secciones[1].Idents.Add(added);
    EXPECT_STREQ(ini.FindValue("T", "BYHAND"), "1");
}

// A key or section written again is noted only when one file writes it twice: an include, or a
// second file read into the same reader, may join a section and redefine its keys on purpose.
TEST_F(IniFileTest, OnlyAFileThatWritesAKeyOrSectionTwiceGetsANote) {
    StartLog();
    ASSERT_TRUE(AbrirLogEnRuta((Root / "engine.log").string().c_str()));
    // Here only y, written twice inside inc, gives a note. x redefined by inc and then by more,
    // and t written in both files, give none; the later t=1 of main wins.
    Write("main", "[S]\nx=1\n#include \"inc\"\n[T]\nt=1\n");
    Write("inc", "[S]\nx=9\ny=1\ny=2\n[T]\nt=2\n");
    Write("more", "[S]\nx=3\n");
    CIniFile ini("main", TIPO_RECURSO);
    EXPECT_TRUE(ini.AddFile("more", TIPO_RECURSO));
    EXPECT_EQ(Dump(ini), "[S]y=2;x=3|[T]t=1");
    std::ifstream log(Root / "engine.log");
    // The log must hold its fixed first line and then exactly one note.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}),
              LOG_PRIMERA_LINEA + std::string("note: inc, section [S], line 4: y is written again in the section "
                                              "(earlier at line 3); the later value counts\n"));
    StartLog();
}

// A section or key written twice in one file is noted with both lines; one that an include writes
// again (or that joins a section of the including file) is meant and says nothing.
TEST_F(IniFileTest, WrittenTwiceInOneFileIsNotedWithBothLines) {
    struct Case { const char* what; const char* main; const char* inc; std::string note; };
    const Case cases[] = {
        {"key", "[A]\nx=1\ny=2\nX=3\n", "",
         "main, section [A], line 4: X is written again in the section (earlier at line 2); the later value counts"},
        {"section", "[A]\nx=1\n[B]\n[a]\ny=2\n", "",
         "main, line 4: section [A] is written again (first at line 1); both are read as one section, and a key "
         "written in both keeps the later value"},
        {"key and section across an include", "[A]\nx=1\n#include \"inc\"\nx=3\n", "[A]\nx=2\n", ""},
    };
    const std::string logPath = (Root / "log.txt").string();
    for (const Case& c : cases) {
        Write("main", c.main);
        Write("inc", c.inc);
        StartLog();
        ASSERT_TRUE(AbrirLogEnRuta(logPath.c_str()));
        CIniFile ini("main", TIPO_RECURSO);
        // Closes the log so its text is complete before reading; each case starts a fresh log at
        // the same path.
        EndLog();
        std::ifstream in(logPath);
        std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(log, LOG_PRIMERA_LINEA + (c.note.empty() ? "" : "note: " + c.note + "\n")) << c.what;
    }
}

// A "//" after a value reads as part of it, as stored files expect, with a note; addresses,
// paths, texts in quotes, script lines (whose compiler drops the comment) and block lines say
// nothing.
TEST_F(IniFileTest, ACommentAfterAValueIsKeptAndNoted) {
    StartLog();
    ASSERT_TRUE(AbrirLogEnRuta((Root / "engine.log").string().c_str()));
    // Notes come only for Tope, Nombre and Tope2, and each shows its line as key=value with the
    // tab printed as a blank. The URL, the path, the quoted text, the Script line and the block
    // line stay silent.
    Write("t", "[A]\nTope=400 // at most\nUrl=http://host/x\nRuta=/a//b\nTexto=\"a // b\"\n"
               "Nombre=\"Lumo\" // the hero\nScript(0)=\"Goto(1)\"   // back\nLista=*{{{\nuno // dos\n}}}*\n"
               "Tope2=1\t//tab\n");
    CIniFile ini("t", TIPO_RECURSO);
    EndLog();
    EXPECT_STREQ(ini.FindValue("A", "Tope"), "400 // at most");
    EXPECT_STREQ(ini.FindValue("A", "Lista(0)"), "uno // dos");
    const std::string tail = " holds \"//\" after a blank; a comment must stand on a line of its own, so the text "
                             "from \"//\" on is read as part of the value\n";
    std::ifstream log(Root / "engine.log");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}),
              LOG_PRIMERA_LINEA + std::string("note: t, section [A], line 2: Tope=400 // at most") + tail +
                  "note: t, section [A], line 6: Nombre=\"Lumo\" // the hero" + tail +
                  "note: t, section [A], line 11: Tope2=1 //tab" + tail);
    StartLog();
}

TEST_F(IniFileTest, IncludeDepthIsLimited) {
    // A chain of 20 files: only the first 16 levels of includes are read.
    for (int i = 0; i < 20; i++)
        Write("c" + std::to_string(i), "[A]\nk" + std::to_string(i) + "=1\n#include \"c" + std::to_string(i + 1) + "\"\n");
    CIniFile chain("c0", TIPO_RECURSO);
    // c0 and the 16 files below it are read, giving MAX_INCLUDE_DEPTH + 1 keys: k16 is present and
    // k17 is absent.
    EXPECT_EQ(chain.NumIdents("A"), CIniFile::MAX_INCLUDE_DEPTH + 1);
    EXPECT_TRUE(chain.HasKey("A", "k16"));
    EXPECT_FALSE(chain.HasKey("A", "k17"));

    // A file that includes itself must still finish, ending with one x and one y.
    Write("self", "[A]\nx=1\n#include \"self\"\ny=2\n");
    CIniFile self("self", TIPO_RECURSO);
    EXPECT_EQ(Dump(self), "[A]x=1;y=2");

    // Including itself twice would read 2^17 files; a total of included files stops it.
    Write("twice", "[A]\n#include \"twice\"\n#include \"twice\"\nn=1\n");
    CIniFile twice("twice", TIPO_RECURSO);
    // Only n is a key.
    EXPECT_EQ(Dump(twice), "[A]n=1");
}

TEST_F(IniFileTest, LookupsAndDefaults) {
    Write("t", "[Sec]\nS=text\nI1=12abc\nI2=abc\nI3=-7\nI4=99999999999\nF=2.5x\n[Other]\nk=v\n");
    CIniFile ini("t", TIPO_RECURSO);

    char buffer[5] = "def";
    ini.ReadString("SEC", "missing", buffer);
    EXPECT_STREQ(buffer, "def");
    ini.ReadString("sec", "s", buffer);  // truncated to the buffer
    EXPECT_STREQ(buffer, "text");
    char tiny[3];
    // With an explicit size of 3, two characters and the terminator are kept.
    ini.ReadString("Sec", "S", tiny, sizeof(tiny));
    EXPECT_STREQ(tiny, "te");
    CString value("keep");
    // A missing section leaves the CString as it was.
    ini.ReadString("Nope", "S", value);
    EXPECT_STREQ(value.c_str(), "keep");
    ini.ReadString("Sec", "S", value);
    EXPECT_STREQ(value.c_str(), "text");
    EXPECT_EQ(ini.GetString("Sec", "none", "d"), "d");

    // ReadInteger reads a leading number and ignores what follows it. It gives 0 when there are no
    // digits, clamps to INT_MAX, and returns the default only for a missing key.
    EXPECT_EQ(ini.ReadInteger("Sec", "I1", 5), 12);
    EXPECT_EQ(ini.ReadInteger("Sec", "I2", 5), 0);
    EXPECT_EQ(ini.ReadInteger("Sec", "I3", 5), -7);
    EXPECT_EQ(ini.ReadInteger("Sec", "I4", 5), INT_MAX);
    EXPECT_EQ(ini.ReadInteger("Sec", "none", 5), 5);
    EXPECT_FLOAT_EQ(ini.ReadFloat("Sec", "F", 1.0f), 2.5f);
    EXPECT_FLOAT_EQ(ini.ReadFloat("Sec", "none", 1.23456f), 1.235f);  // default goes through "%2.3f"

    char name[4];
    // GetSection copies the name cut to the buffer, so "Other" becomes "Oth". An index out of
    // range on either side returns nullptr, and at 2 the buffer is left empty. GetIdent behaves
    // the same for keys and unknown sections.
    EXPECT_STREQ(ini.GetSection(1, name, sizeof(name)), "Oth");
    EXPECT_EQ(ini.GetSection(2, name, sizeof(name)), nullptr);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(ini.GetSection(-1, name, sizeof(name)), nullptr);
    EXPECT_STREQ(ini.GetIdent("sec", 0, name, sizeof(name)), "S");
    EXPECT_EQ(ini.GetIdent("sec", 7, name, sizeof(name)), nullptr);
    EXPECT_EQ(ini.GetIdent("none", 0, name, sizeof(name)), nullptr);

    // A reader whose file is missing is empty and answers every look-up with its default.
    CIniFile missing("nofile", TIPO_RECURSO);
    EXPECT_EQ(missing.NumSections(), 0);
    EXPECT_EQ(missing.ReadInteger("Sec", "I1", 3), 3);
    EXPECT_FALSE(missing.FileOpen("nofile", TIPO_RECURSO));
}

TEST_F(IniFileTest, HandlesNameOpenReadersOnly) {
    int handle;
    {
        CIniFile ini;
        handle = ini.Handle();
        EXPECT_GT(handle, 0);
        EXPECT_EQ(CIniFile::FromHandle(handle), &ini);
        CIniFile other;
        EXPECT_NE(other.Handle(), handle);
    }
    EXPECT_EQ(CIniFile::FromHandle(handle), nullptr);
    EXPECT_EQ(CIniFile::FromHandle(0), nullptr);
    EXPECT_EQ(CIniFile::FromHandle(-1), nullptr);
}

TEST_F(IniFileTest, ReadMemBounds) {
    // Size sets the block length, and each Mem(offset) line gives two hex digits per byte from
    // that offset, read like %i. Names ignore case. Negative or end offsets are skipped, another
    // key's Mem lines are ignored, and bytes past the size are dropped: FFEEDD at 4 keeps only FF
    // and EE.
    Write("m",
          "[OK]\nK.Size=6\nK.Mem(0)=0a0B\nk.mem(0x4)=FFEEDD\nK.Mem(-1)=11\nK.Mem(6)=22\nK.Mem(2)=1z99\n"
          "Other.Mem(3)=33\n"
          "[Neg]\nK.Size=-4\nK.Mem(0)=00\n"
          "[Huge]\nK.Size=1048577\nK.Mem(0)=00\n"
          "[Max]\nK.Size=1048576\nK.Mem(1048575)=7F\n");
    CIniFile ini("m", TIPO_RECURSO);
    int size = -1;
    char* block = ini.ReadMem("OK", "K", size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 6);
    // Offset 4 in hex; the bad pair at offset 3 stops that line; bytes no line covers stay 0.
    const unsigned char expected[] = {0x0A, 0x0B, 0x00, 0x00, 0xFF, 0xEE};
    EXPECT_EQ(memcmp(block, expected, 6), 0);
    free(block);

    // A negative size, a size above 1048576 or a missing section each give nullptr and set size to
    // 0.
    for (const char* section : {"Neg", "Huge", "Missing"}) {
        size = 99;
        EXPECT_EQ(ini.ReadMem(section, "K", size), nullptr) << section;
        EXPECT_EQ(size, 0) << section;
    }
    // The largest allowed size, 1048576, is read, including its last byte.
    block = ini.ReadMem("Max", "K", size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[1048575], 0x7F);
    free(block);
}

TEST_F(IniFileTest, WriterRoundTrip) {
    COutputIniFile out;
    out.WriteString("Main", "First", "1");
    // The writer turns a newline into a blank, [ into ( and the last { of a block opener into (.
    // So these values read back as plain text, not as a header or a block.
    out.WriteString("Main", "Text", "line1\nline2 [x]");
    out.WriteString("Main", "Block", "*{{{");
    out.WriteString("Other", "Empty", "");
    out.WriteString("main", "FIRST", "one");  // keeps its place
    out.WriteInteger("Other", "N", -12);
    unsigned char bytes[130];
    for (int i = 0; i < 130; i++) bytes[i] = (unsigned char)(i * 7);
    // Byte i is i * 7 mod 256, so the lines start 00 07 0E 15. The line at offset 128 holds 80 and
    // 87, which are 896 and 903 mod 256.
    out.WriteMem("IMAGES", "Image1", bytes, 130);
    // Reads back as 997 characters, the 999-byte line limit less "k=".
    out.WriteString("Long", "k", std::string(2000, 'v').c_str());
    out.WriteString("Long", "after", "1");
    // Names that look like a comment or an include still read back as keys.
    out.WriteString("Odd", "//c", "comment-like");
    out.WriteString("Odd", "#include \"x\"", "include-like");

    // A save goes under the saved folder, and a finished save leaves no temporary file behind.
    ASSERT_TRUE(out.Save("match.sav", TIPO_GUARDADO));
    std::string text = Read("saved/match.sav");
    const std::string head =
        "[Main]\nFirst=one\nText=line1 line2 (x]\nBlock=*{{(\n\n[Other]\nEmpty=\nN=-12\n\n"
        "[IMAGES]\nImage1.Size=130\nImage1.Mem(0)=00070E15";
    EXPECT_EQ(text.compare(0, head.size(), head), 0) << text.substr(0, head.size());
    EXPECT_NE(text.find("\nImage1.Mem(128)=8087\n\n[Long]\nk=vvv"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Dir / "saved/match.sav..tmp"));

    CIniFile in("match.sav", TIPO_GUARDADO);
    EXPECT_EQ(in.GetString("Main", "first"), "one");
    EXPECT_EQ(in.GetString("Main", "Text"), "line1 line2 (x]");
    EXPECT_EQ(in.GetString("Main", "Block"), "*{{(");
    // An empty value is written but defines no key when read back.
    EXPECT_FALSE(in.HasKey("Other", "Empty"));
    EXPECT_EQ(in.ReadInteger("Other", "N", 0), -12);
    EXPECT_EQ(in.GetString("Long", "k").size(), 997u);
    EXPECT_EQ(in.GetString("Long", "after"), "1");
    EXPECT_EQ(in.GetString("Odd", "//c"), "comment-like");
    EXPECT_EQ(in.GetString("Odd", "#include \"x\""), "include-like");
    int size = 0;
    char* block = in.ReadMem("IMAGES", "Image1", size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 130);
    EXPECT_EQ(memcmp(block, bytes, 130), 0);
    free(block);
    EXPECT_EQ(std::string(in.GetFullFileName().c_str()), (Dir / "saved/match.sav").string());
}

// Enough keys to make the writer's index grow many times: an overwrite, in whatever case, still
// finds its key and keeps its place, and a new key still comes last.
TEST_F(IniFileTest, WriterOverwritesInPlaceAmongManyKeys) {
    const int n = 5000;
    COutputIniFile out;
    for (int round = 0; round < 2; round++) {
        // The second round checks that Clear lets the writer rebuild the same result.
        out.Clear();
        for (int i = 0; i < n; i++) out.WriteInteger("Vars", ("Key" + std::to_string(i)).c_str(), i);
        // Every third key is rewritten in another case. It keeps its first spelling and its
        // position and takes the value -i.
        for (int i = 0; i < n; i += 3) out.WriteInteger("VARS", ("kEY" + std::to_string(i)).c_str(), -i);
        out.WriteString("vars", "Last", "x");
        ASSERT_EQ(out.Secciones.Count, 1);
        const COutputIniFile::SSeccion& vars = out.Secciones[0];
        ASSERT_EQ(vars.Idents.Count, n + 1);
        for (int i = 0; i < n; i++) {
            ASSERT_EQ(vars.Idents[i].Nombre.str(), "Key" + std::to_string(i));
            ASSERT_EQ(vars.Idents[i].Valor.str(), std::to_string(i % 3 ? i : -i));
        }
        EXPECT_EQ(vars.Idents[n].Nombre.str(), "Last");
        EXPECT_STREQ(out.FindValue("vArS", "KEY4998"), "-4998");
        EXPECT_STREQ(out.FindValue("Vars", "key4999"), "4999");
        EXPECT_EQ(out.FindValue("Vars", "Key5000"), nullptr);
        EXPECT_EQ(out.FindValue("Other", "Key1"), nullptr);
    }
}

// A save killed midway leaves its temporary file; the next save of that name starts afresh,
// whatever was left there, and writes nowhere but its own folder. A folder at that name cannot
// be cleared so; the save goes by it.
TEST_F(IniFileTest, SaveReplacesATemporaryFileLeftBehind) {
    namespace fs = std::filesystem;
    COutputIniFile out;
    out.WriteString("A", "k", "new");
    Write("../outside.txt", "keep");
    enum Leftover { HALF_WRITTEN, LINK_OUT, FOLDER };
    for (Leftover leftover : {HALF_WRITTEN, LINK_OUT, FOLDER}) {
        SCOPED_TRACE(leftover);
        fs::remove_all(Dir / "saved");
        fs::create_directories(Dir / "saved");
        // The leftover at the temporary path is a link to a file outside the folder, a non-empty
        // folder, or a half-written file.
        if (leftover == LINK_OUT) fs::create_symlink(Root / "outside.txt", Dir / "saved/slot.sav..tmp");
        else if (leftover == FOLDER) fs::create_directories(Dir / "saved/slot.sav..tmp/inner");
        else Write("saved/slot.sav..tmp", "[FILEINFO]\nMain=SAV");

        ASSERT_TRUE(out.Save("slot.sav", TIPO_GUARDADO));
        std::set<std::string> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(Dir / "saved")) left.insert(entry.path().filename());
        // A folder leftover stays and the save still succeeds. Otherwise the temporary entry is
        // gone, the save is a regular file, and outside.txt is untouched.
        const std::set<std::string> expected =
            leftover == FOLDER ? std::set<std::string>{"slot.sav", "slot.sav..tmp"} : std::set<std::string>{"slot.sav"};
        EXPECT_EQ(left, expected);
        EXPECT_FALSE(fs::is_symlink(Dir / "saved/slot.sav"));
        EXPECT_EQ(Read("saved/slot.sav"), "[A]\nk=new\n\n");
        EXPECT_EQ(Read("../outside.txt"), "keep");
    }
}

// A save that cannot be written whole (a full disk) keeps the old file, leaves no temporary file
// and says so with the file's name.
TEST_F(IniFileTest, AFailedSaveKeepsTheOldFileAndIsLogged) {
    StartLog();
    Write("saved/slot.sav", "[FILEINFO]\nMain=OLD\n");
    COutputIniFile out;
    out.WriteString("A", "k", std::string(900, 'v').c_str());
    ::testing::internal::CaptureStderr();
    {
        // Within this scope, a write past 512 bytes fails with "File too large", so the 900-byte
        // value cannot be saved; the error goes to the captured stderr.
        DiscoLleno lleno(512);  // room for the captured line
        EXPECT_FALSE(out.Save("slot.sav", TIPO_GUARDADO));
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "engine: error: cannot save saved/slot.sav: File too large; nothing is written\n");
    EXPECT_EQ(Read("saved/slot.sav"), "[FILEINFO]\nMain=OLD\n");
    // Only the old file remains in saved.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir / "saved"), {}), 1);
}

TEST_F(IniFileTest, SaveRefusesBadNamesAndKeepsOldFile) {
    COutputIniFile out;
    out.WriteString("A", "k", "new");
    // Names holding a separator, as well as "..", "." and the empty name, are refused.
    for (const char* name : {"../escape", "sub/x", "..", ".", ""})
        EXPECT_FALSE(out.Save(name, TIPO_GUARDADO)) << name;
    EXPECT_FALSE(std::filesystem::exists(Root / "escape"));
    // A resource is written only over an existing file.
    EXPECT_FALSE(out.Save("res.TRAMOVELA", TIPO_RECURSO));

    // A target that cannot be replaced: the write fails and what was there stays.
    std::filesystem::create_directories(Dir / "saved/slot/inner");
    EXPECT_FALSE(out.Save("slot", TIPO_GUARDADO));
    EXPECT_TRUE(std::filesystem::exists(Dir / "saved/slot/inner"));
    EXPECT_FALSE(std::filesystem::exists(Dir / "saved/slot..tmp"));

    EXPECT_TRUE(out.Save("ok", TIPO_GUARDADO));
    // Saving a cleared writer writes an empty file over the earlier one.
    out.Clear();
    EXPECT_TRUE(out.Save("ok", TIPO_GUARDADO));
    EXPECT_EQ(Read("saved/ok"), "");
}

}  // namespace
