using System.Runtime.CompilerServices;

// The table tests fill a second component's tables and read the stored rows whole.
[assembly:InternalsVisibleTo("GameTablesTests")]
