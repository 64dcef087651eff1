#pragma once
#include <cstdint>
#include <string>

// The services' small non-blocking TCP client: a socket on the services' run loop that reports
// readiness through plain callbacks (both directions open, bytes to read, space to write) and moves
// bytes through one registered read buffer and one registered write buffer, which the caller owns.
// Events follow the device's streams: "open completed" once per direction, "has bytes" and "has
// space" again only after the owner has read or written. Main thread only.
class GLSocketStream
{
public:
    using Callback = void (*)(GLSocketStream* stream, int always0, void* parameter);
    // The error stored for a transfer that would block.
    static constexpr int kWouldBlock = 35;

    enum Event
    {
        kOpenCompleted = 1,
        kHasBytesAvailable = 2,
        kHasSpaceAvailable = 4,
        kErrorOccurred = 8,
        kEndEncountered = 16,
    };
    enum Direction
    {
        kInput,
        kOutput
    };

    GLSocketStream() { initialize(); }
    ~GLSocketStream();
    GLSocketStream(const GLSocketStream&) = delete;
    GLSocketStream& operator=(const GLSocketStream&) = delete;

    void initialize();
    // 0, or -1 with the error when the connection fails at once; an empty host connects nothing.
    int connectToServer(const std::string& host, int port, Callback callback, void* parameter);
    int setReadCallback(Callback callback, void* parameter);
    int setWriteCallback(Callback callback, void* parameter);
    // Bytes moved now, or -1 (getError says why; kWouldBlock before the stream is ready).
    int write(const uint8_t* buffer, int length);
    int read(uint8_t* buffer, int length);
    void initWriteBuffer(const uint8_t* buffer, int length);
    void initReadBuffer(uint8_t* buffer, int length);
    void clearWriteBuffer();
    void clearReadBuffer();
    int close();
    int getError() const { return m_error; }

    // The delegate entry: what the run loop found, per direction.
    void handleEvent(Direction direction, Event event);

private:
    void OnReady(bool readable, bool writable, bool failed);
    void UpdateWatch();

    int m_Socket;
    bool m_Connecting;
    bool m_InputOpen, m_OutputOpen;
    // A "has bytes" or "has space" was told and nothing moved since.
    bool m_BytesTold, m_SpaceTold;

    Callback m_connectCB, m_readCB, m_writeCB;
    void *m_pConnectParam, *m_pReadParam, *m_pWriteParam;
    uint8_t* m_pReadBuffer;
    uint8_t* m_pCurrentReadPtr;
    int m_nReservedReadLength, m_nCurrentReadLength;
    bool m_bIsWriting, m_bIsWriteOpen;
    const uint8_t* m_pWriteBuffer;
    const uint8_t* m_pCurrentWritePtr;
    int m_nReservedWriteLength, m_nCurrentWriteLength;
    bool m_bIsReading, m_bIsReadOpen;
    int m_error;
};
