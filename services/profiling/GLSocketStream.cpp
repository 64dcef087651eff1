#include "services/profiling/GLSocketStream.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

GLSocketStream::~GLSocketStream() { close(); }

void GLSocketStream::initialize()
{
    m_Socket = -1;
    m_Connecting = m_InputOpen = m_OutputOpen = m_BytesTold = m_SpaceTold = false;
    m_connectCB = m_readCB = m_writeCB = nullptr;
    m_pConnectParam = m_pReadParam = m_pWriteParam = nullptr;
    m_pReadBuffer = m_pCurrentReadPtr = nullptr;
    m_nReservedReadLength = m_nCurrentReadLength = 0;
    m_bIsWriting = m_bIsWriteOpen = false;
    m_pWriteBuffer = m_pCurrentWritePtr = nullptr;
    m_nReservedWriteLength = m_nCurrentWriteLength = 0;
    m_bIsReading = m_bIsReadOpen = false;
    m_error = 0;
}

int GLSocketStream::connectToServer(const std::string& host, int port, Callback callback, void* parameter)
{
    if (host.empty() || m_Socket >= 0)
        return 0;
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
    {
        m_error = EHOSTUNREACH;
        return -1;
    }
    m_Socket = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
    int result = m_Socket < 0 ? -1 : ::connect(m_Socket, found->ai_addr, found->ai_addrlen);
    const int error = errno;
    freeaddrinfo(found);
    if (m_Socket < 0 || (result != 0 && error != EINPROGRESS))
    {
        m_error = error;
        if (m_Socket >= 0)
            ::close(m_Socket);
        m_Socket = -1;
        return -1;
    }
    m_Connecting = true;
    m_connectCB = callback;
    m_pConnectParam = parameter;
    UpdateWatch();
    return 0;
}

void GLSocketStream::UpdateWatch()
{
    if (m_Socket < 0)
        return;
    // Writable while connecting, or until a "has space" is taken up; readable while the input is
    // open and the last "has bytes" was taken up.
    const bool write = m_Connecting || (m_OutputOpen && !m_SpaceTold);
    const bool read = m_InputOpen && !m_BytesTold;
    quellon::GetServiceRunLoop().Watch(m_Socket, read, write, [this](bool readable, bool writable, bool failed) {
        OnReady(readable, writable, failed);
    });
}

void GLSocketStream::OnReady(bool readable, bool writable, bool failed)
{
    if (m_Connecting)
    {
        int error = 0;
        socklen_t size = sizeof(error);
        getsockopt(m_Socket, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error != 0 || (failed && !writable))
        {
            m_Connecting = false;
            m_error = error != 0 ? error : ECONNREFUSED;
            quellon::GetServiceRunLoop().Unwatch(m_Socket);
            handleEvent(kInput, kErrorOccurred);
            return;
        }
        if (!writable)
            return;
        m_Connecting = false;
        m_InputOpen = m_OutputOpen = true;
        handleEvent(kInput, kOpenCompleted);
        if (m_Socket < 0)
            return;
        handleEvent(kOutput, kOpenCompleted);
        UpdateWatch();
        return;
    }
    // Each event may close the stream.
    if (writable && m_Socket >= 0 && m_OutputOpen && !m_SpaceTold)
    {
        m_SpaceTold = true;
        handleEvent(kOutput, kHasSpaceAvailable);
    }
    if ((readable || failed) && m_Socket >= 0 && m_InputOpen && !m_BytesTold)
    {
        m_BytesTold = true;
        handleEvent(kInput, kHasBytesAvailable);
    }
    UpdateWatch();
}

void GLSocketStream::handleEvent(Direction direction, Event event)
{
    switch (event)
    {
    case kOpenCompleted:
        (direction == kInput ? m_bIsReadOpen : m_bIsWriteOpen) = true;
        if (m_bIsReadOpen && m_bIsWriteOpen && m_connectCB != nullptr)
            m_connectCB(this, 0, m_pConnectParam);
        break;
    case kHasBytesAvailable:
        m_bIsReading = true;
        if (m_readCB != nullptr)
            m_readCB(this, 0, m_pReadParam);
        break;
    case kHasSpaceAvailable:
        m_bIsWriting = true;
        if (m_writeCB != nullptr)
            m_writeCB(this, 0, m_pWriteParam);
        break;
    case kErrorOccurred: break;
    case kEndEncountered:
        if (direction == kInput)
            clearReadBuffer();
        else
            clearWriteBuffer();
        break;
    }
}

int GLSocketStream::setReadCallback(Callback callback, void* parameter)
{
    m_readCB = callback;
    m_pReadParam = parameter;
    return 0;
}

int GLSocketStream::setWriteCallback(Callback callback, void* parameter)
{
    m_writeCB = callback;
    m_pWriteParam = parameter;
    return 0;
}

void GLSocketStream::initWriteBuffer(const uint8_t* buffer, int length)
{
    m_pWriteBuffer = m_pCurrentWritePtr = buffer;
    m_nReservedWriteLength = length;
    m_nCurrentWriteLength = 0;
}

void GLSocketStream::initReadBuffer(uint8_t* buffer, int length)
{
    m_pReadBuffer = m_pCurrentReadPtr = buffer;
    m_nReservedReadLength = length;
    m_nCurrentReadLength = 0;
}

void GLSocketStream::clearWriteBuffer()
{
    m_pWriteBuffer = m_pCurrentWritePtr = nullptr;
    m_nReservedWriteLength = m_nCurrentWriteLength = 0;
    m_writeCB = nullptr;
}

void GLSocketStream::clearReadBuffer()
{
    m_pReadBuffer = m_pCurrentReadPtr = nullptr;
    m_nReservedReadLength = m_nCurrentReadLength = 0;
    m_readCB = nullptr;
}

int GLSocketStream::write(const uint8_t* buffer, int length)
{
    if (m_pWriteBuffer == nullptr)
        initWriteBuffer(buffer, length);
    const int remaining = m_nReservedWriteLength - m_nCurrentWriteLength;
    if (!m_bIsWriting || remaining <= 0 || m_Socket < 0)
    {
        m_error = kWouldBlock;
        return -1;
    }
    const ssize_t written = ::send(m_Socket, m_pCurrentWritePtr, size_t(remaining), MSG_NOSIGNAL);
    // Whatever happened, the next "has space" is due when the socket can take more.
    m_SpaceTold = false;
    UpdateWatch();
    if (written < 0)
    {
        m_error = (errno == EAGAIN || errno == EWOULDBLOCK) ? kWouldBlock : errno;
        return -1;
    }
    m_pCurrentWritePtr += written;
    m_nCurrentWriteLength += int(written);
    if (m_nCurrentWriteLength >= m_nReservedWriteLength)
        clearWriteBuffer();
    return int(written);
}

int GLSocketStream::read(uint8_t* buffer, int length)
{
    if (m_pReadBuffer == nullptr)
        initReadBuffer(buffer, length);
    const int remaining = m_nReservedReadLength - m_nCurrentReadLength;
    if (!m_bIsReading || remaining <= 0 || m_Socket < 0)
    {
        m_error = kWouldBlock;
        return -1;
    }
    const ssize_t received = ::recv(m_Socket, m_pCurrentReadPtr, size_t(remaining), 0);
    m_BytesTold = false;
    UpdateWatch();
    if (received < 0)
    {
        m_error = (errno == EAGAIN || errno == EWOULDBLOCK) ? kWouldBlock : errno;
        return -1;
    }
    if (received == 0)
    {
        // The peer closed: the input has ended and is watched no more.
        m_InputOpen = false;
        UpdateWatch();
        handleEvent(kInput, kEndEncountered);
        return 0;
    }
    m_pCurrentReadPtr += received;
    m_nCurrentReadLength += int(received);
    if (m_nCurrentReadLength >= m_nReservedReadLength)
        clearReadBuffer();
    return int(received);
}

int GLSocketStream::close()
{
    if (m_Socket >= 0)
    {
        quellon::GetServiceRunLoop().Unwatch(m_Socket);
        ::close(m_Socket);
    }
    initialize();
    return 0;
}
