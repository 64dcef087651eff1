// GET sends the parameters in the query; POST and PUT both send a form by HTTP POST.
public enum RkHttpVerb
{
    GET = 0,
    POST = 1,
    PUT = 2,
}

// A request's completion: exactly one of the two is non-null.
public delegate void RkRequestCallback(string error, object result);
