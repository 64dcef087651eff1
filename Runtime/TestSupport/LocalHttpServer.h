/*
 * Runs a Python script as a child process for as long as an object lives. The constructor joins
 * two pipes to the child's standard input and output, then blocks until the child prints its port,
 * so a constructed object has a port to build addresses from. The destructor ends the child and
 * waits for it.
 */
#pragma once
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

extern char** environ;

// The test HTTP server (HttpTestServer.py, which lists its paths) on 127.0.0.1 and a port the
// system picks, serving files from a folder under /files/; or another test server script that
// prints its port first. It stops when the object goes.
class LocalHttpServer
{
public:
    explicit LocalHttpServer(const std::string& fileFolder = ".")
        : LocalHttpServer(ZIRUZ_HTTP_TEST_SERVER, std::vector<std::string> { fileFolder })
    {
    }
    LocalHttpServer(const std::string& scriptPath, std::vector<std::string> arguments)
    {
        int toServer[2];
        int fromServer[2];
        if (pipe(toServer) != 0 || pipe(fromServer) != 0)
            throw std::runtime_error("cannot make pipes for the test server");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
        // The child drops the parent's ends; if it kept the write end of its own input, it could
        // never see that input end.
        posix_spawn_file_actions_addclose(&actions, toServer[1]);
        posix_spawn_file_actions_addclose(&actions, fromServer[0]);
        std::string script = scriptPath;
        std::vector<char*> argv = { const_cast<char*>("python3"), script.data() };
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawnp(&m_Pid, "python3", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toServer[0]);
        // With this copy closed, a child that exits without printing gives end of file below
        // instead of an endless wait.
        close(fromServer[1]);
        m_Input = toServer[1];
        // posix_spawnp returns the error number itself, 0 for success.
        if (spawned != 0)
            throw std::runtime_error("cannot start the test server");
        FILE* output = fdopen(fromServer[0], "r");
        if (output == nullptr || fscanf(output, "%d", &m_Port) != 1)
            throw std::runtime_error("the test server did not report its port");
        fclose(output);
    }
    ~LocalHttpServer()
    {
        close(m_Input);
        kill(m_Pid, SIGTERM);
        int status = 0;
        // Collects the exit status, so no zombie process remains.
        waitpid(m_Pid, &status, 0);
    }
    // A copy would close the same descriptor and signal the same process twice.
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return m_Port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }

private:
    pid_t m_Pid = 0;
    int m_Input = -1;
    int m_Port = 0;
};
