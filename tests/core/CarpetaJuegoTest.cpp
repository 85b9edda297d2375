#include "CarpetaJuego.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "DiscoLleno.h"
#include "GameDirFixture.h"

namespace {

namespace fs = std::filesystem;

// What `hacer` gives, run in a child process that is killed at the deadline: a walk that never
// ends fails its case instead of hanging the test.
std::string ConPlazo(const std::function<std::string()>& hacer, int segundos = 10) {
    int tubo[2];
    if (pipe(tubo) != 0) return "no pipe";
    const pid_t hijo = fork();
    if (hijo == 0) {
        close(tubo[0]);
        const std::string resultado = hacer();
        const ssize_t escrito = write(tubo[1], resultado.data(), resultado.size());
        _exit(escrito == (ssize_t)resultado.size() ? 0 : 1);
    }
    close(tubo[1]);
    std::string resultado;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    for (;;) {
        using std::chrono::milliseconds;
        const auto resto = std::chrono::duration_cast<milliseconds>(limite - std::chrono::steady_clock::now());
        pollfd espera{tubo[0], POLLIN, 0};
        if (resto.count() <= 0 || poll(&espera, 1, (int)resto.count()) == 0) {
            kill(hijo, SIGKILL);
            resultado = "timed out";
            break;
        }
        char trozo[256];
        const ssize_t n = read(tubo[0], trozo, sizeof trozo);
        if (n <= 0) break;
        resultado.append(trozo, (size_t)n);
    }
    close(tubo[0]);
    waitpid(hijo, nullptr, 0);
    return resultado;
}

class CarpetaJuegoTest : public GameDirFixture {
protected:
    CCarpetaJuego Juego;

    void SetUp() override {
        GameDirFixture::SetUp();
        fs::create_directories(Dir / "saved");
        fs::create_directories(Root / "outside");
        ASSERT_TRUE(Juego.Abrir(Dir.string()));
    }

    // Writes `relativa` through the folder resolved beneath the game; the reason when it fails.
    std::string Escribir(const std::string& relativa, const std::string& contenido = "new") {
        std::string nombre, motivo;
        CDescriptor carpeta = Juego.CarpetaDe(relativa, nombre, motivo);
        if (!carpeta.Valido()) return "refused: " + motivo;
        return EscribirSustituyendo(carpeta.Get(), nombre, contenido, motivo) ? "" : "failed: " + motivo;
    }
};

// Links that stay inside the game are followed, written relative or as a full path; anything
// that climbs or leads out is refused, and nothing lands outside.
TEST_F(CarpetaJuegoTest, ResolvesBeneathTheGameFolderOnly) {
    struct Case {
        const char* Name;
        std::function<void(const fs::path& dir, const fs::path& root)> Make;
        const char* Write;
        const char* Lands;  // where the file lands in the game; null: refused
    };
    const Case cases[] = {
        {"plain", nullptr, "saved/a.sav", "saved/a.sav"},
        {"relative link inside", [](auto& d, auto&) { fs::create_symlink("saved", d / "s"); }, "s/a.sav", "saved/a.sav"},
        {"full-path link inside", [](auto& d, auto&) { fs::create_symlink(d / "saved", d / "s"); }, "s/a.sav",
         "saved/a.sav"},
        {"full-path link inside through another path to the game",
         [](auto& d, auto& r) {
             fs::create_directory_symlink(d, r / "via");
             fs::create_symlink(r / "via/saved", d / "s");
         },
         "s/a.sav", "saved/a.sav"},
        {"full-path link climbing out from the game's other path",
         [](auto& d, auto& r) {
             fs::create_directory_symlink(d, r / "via");
             fs::create_symlink(r / "via/../outside", d / "s");
         },
         "s/a.sav", nullptr},
        {"link to a link inside",
         [](auto& d, auto&) {
             fs::create_symlink("saved", d / "s1");
             fs::create_symlink("s1", d / "s2");
         },
         "s2/a.sav", "saved/a.sav"},
        {"climbing inside", [](auto& d, auto&) { fs::create_directories(d / "x/y"); }, "x/y/../../saved/a.sav",
         "saved/a.sav"},
        {"link out relative", [](auto& d, auto&) { fs::create_symlink("../outside", d / "s"); }, "s/a.sav", nullptr},
        {"link out full path", [](auto& d, auto& r) { fs::create_symlink(r / "outside", d / "s"); }, "s/a.sav", nullptr},
        {"link climbing out through ..", [](auto& d, auto&) { fs::create_symlink("saved/../../outside", d / "s"); },
         "s/a.sav", nullptr},
        {"link to the filesystem's top", [](auto& d, auto&) { fs::create_symlink("/", d / "s"); }, "s/a.sav", nullptr},
        {"climbing above", nullptr, "../outside/a.sav", nullptr},
        {"link loop",
         [](auto& d, auto&) {
             fs::create_symlink("l2", d / "l1");
             fs::create_symlink("l1", d / "l2");
         },
         "l1/a.sav", nullptr},
        {"dangling link", [](auto& d, auto&) { fs::create_symlink("nowhere", d / "s"); }, "s/a.sav", nullptr},
        {"file where a folder belongs", [](auto& d, auto&) { std::ofstream(d / "f") << "x"; }, "f/a.sav", nullptr},
        {"no file name", nullptr, "saved/", nullptr},
        {"a folder's own name", nullptr, "saved/.", nullptr},
        {"the folder above", nullptr, "saved/x/..", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const char* name : {"s", "s1", "s2", "x", "l1", "l2", "f"}) fs::remove_all(Dir / name);
        fs::remove_all(Dir / "saved/a.sav");
        fs::remove_all(Root / "via");
        if (c.Make) c.Make(Dir, Root);
        const std::string result = ConPlazo([&] { return Escribir(c.Write); });
        if (c.Lands) {
            EXPECT_EQ(result, "");
            EXPECT_EQ(Read(c.Lands), "new");
        } else {
            EXPECT_EQ(result.rfind("refused: ", 0), 0u) << result;
        }
        EXPECT_TRUE(fs::is_empty(Root / "outside"));
    }
}

// The file at the target's own name is replaced, never written through: a link there leading
// out is replaced by the file, and what it pointed at stays.
TEST_F(CarpetaJuegoTest, ReplacesALinkAtTheTargetInsteadOfFollowingIt) {
    std::ofstream(Root / "outside/keep.txt") << "keep";
    fs::create_symlink(Root / "outside/keep.txt", Dir / "saved/a.sav");
    EXPECT_EQ(Escribir("saved/a.sav"), "");
    EXPECT_FALSE(fs::is_symlink(Dir / "saved/a.sav"));
    EXPECT_EQ(Read("saved/a.sav"), "new");
    std::ifstream in(Root / "outside/keep.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

// A written file gets the mode of any new file of the process (its umask applied to 0666), also
// when a folder left at the temporary name sends it through a name of its own.
TEST_F(CarpetaJuegoTest, AWrittenFileHasTheModeOfANewFile) {
    for (mode_t mascara : {022, 077}) {
        const mode_t antes = umask(mascara);
        for (bool folderLeft : {false, true}) {
            SCOPED_TRACE(std::to_string(mascara) + (folderLeft ? " folder left" : ""));
            fs::remove_all(Dir / "saved");
            fs::create_directories(Dir / "saved");
            if (folderLeft) fs::create_directories(Dir / "saved/a.sav..tmp/inner");
            EXPECT_EQ(Escribir("saved/a.sav"), "");
            struct stat info;
            EXPECT_EQ(stat((Dir / "saved/a.sav").c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0666u & ~mascara);
        }
        umask(antes);
    }
}

// A write that fails midway (a file-size limit, as a full disk) keeps the old file and leaves
// nothing at a temporary name.
TEST_F(CarpetaJuegoTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    Write("saved/a.sav", "old");
    std::string result;
    {
        DiscoLleno lleno(64);
        result = Escribir("saved/a.sav", std::string(4096, 'x'));
    }
    EXPECT_EQ(result, "failed: File too large");
    EXPECT_EQ(Read("saved/a.sav"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "saved"), {}), 1);
}

// A folder of the game swapped for a link that leads out, again and again while files are
// written: every file lands in the game, none outside.
TEST_F(CarpetaJuegoTest, AFolderSwappedForALinkMeanwhileSendsNothingOut) {
    fs::create_symlink(Root / "outside", Dir / "trap");
    std::atomic<bool> fin{false};
    std::thread cambiador([&] {
        const std::string a = (Dir / "saved").string(), b = (Dir / "trap").string();
        while (!fin) renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
    });
    for (int i = 0; i < 3000; i++) Escribir("saved/a.sav");
    fin = true;
    cambiador.join();
    EXPECT_TRUE(fs::is_empty(Root / "outside"));
}

}  // namespace
