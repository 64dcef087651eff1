using System;
using System.Collections.Generic;
using System.IO;

// Hands each received payload to the handler registered for its message identifier. A handler's
// failure is logged with the identifier and the pump goes on: one bad packet from a server never
// stops the packets behind it.
public class NetDispatcher
{
    public delegate void OnPacket(MemoryStream payload);

    readonly Dictionary<ushort, OnPacket> handlers = new Dictionary<ushort, OnPacket>();
    readonly List<ushort> order = new List<ushort>();

    // Each identifier once; a second registration is a programming error.
    public void Register(ushort messageId, OnPacket handler)
    {
        handlers.Add(messageId, handler);
        order.Add(messageId);
    }

    // The registered identifiers in registration order.
    public IList<ushort> Registered
    {
        get {
            return order.AsReadOnly();
        }
    }

    // A packet without a handler is dropped silently.
    public void Dispatch(ushort messageId, MemoryStream payload)
    {
        OnPacket handler;
        if (!handlers.TryGetValue(messageId, out handler))
            return;
        try
        {
            handler(payload);
        }
        catch (Exception e)
        {
            GameLog.LogError(string.Format("Message {0} failed: {1}: {2}", messageId, e.GetType().Name, e.Message));
        }
    }
}
